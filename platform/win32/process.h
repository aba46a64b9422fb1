#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/process.h"

namespace vardigo::win32 {

class Win32Process final : public platform::Process {
 public:
  [[noreturn]] void End() override { ExitProcess(0); }
};

// The system clock that seeds the tooltip's numbers.
inline std::uint64_t PerformanceTicks() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<std::uint64_t>(count.QuadPart);
}

}  // namespace vardigo::win32

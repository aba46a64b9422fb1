#pragma once
// The clock that platform::ClockRandom (platform/random.h), the tooltip's
// generator, takes on Windows.
#include <windows.h>

#include <cstdint>

namespace vardigo::win32 {

// The performance counter moves within a millisecond, so two reseeds close
// together still seed differently.
inline std::uint64_t PerformanceTicks() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<std::uint64_t>(count.QuadPart);
}

}  // namespace vardigo::win32

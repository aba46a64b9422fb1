/*
 * Ends the process at once through ExitProcess, with exit code 0.
 */
#pragma once
#include <windows.h>

#include "platform/process.h"

namespace vardigo::win32 {

class Win32Process final : public platform::Process {
 public:
  [[noreturn]] void End() override { ExitProcess(0); }
};

}  // namespace vardigo::win32

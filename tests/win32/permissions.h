#pragma once
// Whether the file permissions a test sets from Linux hold for this process.
// Under Wine a Windows program is a Linux process, and Linux's root passes
// every permission check (the tree's wine-run.sh takes those powers away;
// a tester who runs the kit as root keeps them).
#include <windows.h>

#include <cstdlib>
#include <string>

namespace permissions {

// Why a folder made unreadable from Linux would still be read here, in
// words for the tester; empty when it would not be (and on Windows).
inline std::string WhyTheyDoNotHold() {
  using DosName = wchar_t*(CDECL*)(const char*);
  const auto dosName = reinterpret_cast<DosName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (!dosName) return {};
  wchar_t* status = dosName("/proc/self/status");
  if (!status) return {};
  HANDLE file = CreateFileW(status, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  HeapFree(GetProcessHeap(), 0, status);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got != 0) text.append(chunk, got);
  CloseHandle(file);
  const std::size_t at = text.find("\nCapEff:");
  if (at == std::string::npos) return {};
  const unsigned long long effective = std::strtoull(text.c_str() + at + 8, nullptr, 16);
  // CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH: either reads any folder.
  constexpr unsigned long long kReadsAnyFolder = (1ULL << 1) | (1ULL << 2);
  if ((effective & kReadsAnyFolder) == 0) return {};
  return "this needs an ordinary user: Wine runs here as Linux's root, whom file permissions "
         "do not stop, so a folder nobody may read would still be read. Run the kit again as "
         "an ordinary user to test it";
}

}  // namespace permissions

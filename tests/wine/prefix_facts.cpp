// Says whether the prefix is what its fixture made it (fixture.sh): a setting
// that did not take would run the suite on another Windows, architecture or
// DPI than the one its name claims.
//   prefix_facts MAJOR.MINOR win32|win64 DPI
// exits 0 when ntdll reports Windows MAJOR.MINOR, this 32-bit program runs on
// 32-bit Windows (win32) or through WoW64 on 64-bit Windows (win64), and the
// screen is at DPI.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);

int failures = 0;

void Expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "expected %s\n", what);
  ++failures;
}

bool IsFolder(const wchar_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned major = 0, minor = 0, dpi = 0;
  if (argc != 4 || std::sscanf(argv[1], "%u.%u", &major, &minor) != 2 ||
      (std::strcmp(argv[2], "win32") != 0 && std::strcmp(argv[2], "win64") != 0) ||
      std::sscanf(argv[3], "%u", &dpi) != 1) {
    std::fprintf(stderr, "usage: prefix_facts MAJOR.MINOR win32|win64 DPI\n");
    return 2;
  }
  const bool want64 = std::strcmp(argv[2], "win64") == 0;

  // GetVersionEx answers what the manifest lets it; ntdll tells the truth.
  auto get = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!get || get(&info) != 0) {
    std::fprintf(stderr, "RtlGetVersion failed\n");
    return 1;
  }
  std::printf("the prefix reports Windows %lu.%lu build %lu\n", info.dwMajorVersion,
              info.dwMinorVersion, info.dwBuildNumber);
  Expect(info.dwMajorVersion == major && info.dwMinorVersion == minor, argv[1]);

  // A 32-bit program on 64-bit Windows: IsWow64Process says so, the
  // environment names the machine's own architecture, and the 32-bit system
  // folder is syswow64.
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  wchar_t machine[32] = {};
  GetEnvironmentVariableW(L"PROCESSOR_ARCHITEW6432", machine, 32);
  wchar_t wowFolder[MAX_PATH] = {};
  const bool hasWowFolder =
      GetSystemWow64DirectoryW(wowFolder, MAX_PATH) != 0 && IsFolder(wowFolder);
  std::printf("IsWow64Process %s, PROCESSOR_ARCHITEW6432 '%ls', the 32-bit system folder %ls\n",
              wow64 ? "yes" : "no", machine, hasWowFolder ? wowFolder : L"(none)");
  if (want64) {
    Expect(wow64, "IsWow64Process to say WoW64");
    Expect(std::wstring(machine) == L"AMD64", "PROCESSOR_ARCHITEW6432=AMD64");
    const wchar_t* name = std::wcsrchr(wowFolder, L'\\');
    Expect(hasWowFolder && name && lstrcmpiW(name + 1, L"syswow64") == 0, "a syswow64 folder");
  } else {
    Expect(!wow64 && machine[0] == 0 && !hasWowFolder, "no WoW64 in a 32-bit prefix");
  }

  // Unaware, this program would be told 96 whatever the screen is.
  SetProcessDPIAware();
  HDC screen = GetDC(nullptr);
  const int logPixels = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  std::printf("the screen is at %d dpi, %d x %d pixels\n", logPixels, GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN));
  Expect(logPixels == static_cast<int>(dpi), argv[3]);
  return failures ? 1 : 0;
}

// Says whether the prefix reports the Windows it was set to (fixture.sh,
// VARDIGO_WINE_WINDOWS): a version setting that did not take would run the
// suite on another Windows than the one its name claims.
//   windows_version MAJOR.MINOR    exits 0 when ntdll reports MAJOR.MINOR
#include <windows.h>

#include <cstdio>

namespace {

using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);

}  // namespace

int main(int argc, char** argv) {
  unsigned major = 0, minor = 0;
  if (argc != 2 || std::sscanf(argv[1], "%u.%u", &major, &minor) != 2) {
    std::fprintf(stderr, "usage: windows_version MAJOR.MINOR\n");
    return 2;
  }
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
  if (info.dwMajorVersion != major || info.dwMinorVersion != minor) {
    std::fprintf(stderr, "expected Windows %u.%u\n", major, minor);
    return 1;
  }
  return 0;
}

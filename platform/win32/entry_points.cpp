#include "platform/win32/entry_points.h"

namespace vardigo::win32 {

namespace {

template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Through void*, as a direct cast between function types is what
  // -Wcast-function-type warns of.
  // NOLINTNEXTLINE(bugprone-casting-through-void)
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

SetDefaultDllDirectoriesFn SetDefaultDllDirectoriesEntry() {
  static const auto entry = Lookup<SetDefaultDllDirectoriesFn>(GetModuleHandleW(L"kernel32.dll"),
                                                               "SetDefaultDllDirectories");
  return entry;
}

// The flags of the first call decide how comctl32 is loaded; later calls get the kept entry
// whatever they pass.
InitCommonControlsExFn InitCommonControlsExEntry(DWORD loadFlags) {
  static const auto entry = Lookup<InitCommonControlsExFn>(
      LoadLibraryExW(L"comctl32.dll", nullptr, loadFlags), "InitCommonControlsEx");
  return entry;
}

GetDpiForWindowFn GetDpiForWindowEntry() {
  static const auto entry =
      Lookup<GetDpiForWindowFn>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
  return entry;
}

AdjustWindowRectExForDpiFn AdjustWindowRectExForDpiEntry() {
  static const auto entry = Lookup<AdjustWindowRectExForDpiFn>(GetModuleHandleW(L"user32.dll"),
                                                               "AdjustWindowRectExForDpi");
  return entry;
}

GetSystemMetricsForDpiFn GetSystemMetricsForDpiEntry() {
  static const auto entry =
      Lookup<GetSystemMetricsForDpiFn>(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi");
  return entry;
}

}  // namespace vardigo::win32

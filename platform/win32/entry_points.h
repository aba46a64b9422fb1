#pragma once
// Entry points that older Windows lacks, looked up by name the first time
// they are asked for and kept: null where this Windows has none. A static
// import of any of them would keep Vardigo from starting there.
#include <windows.h>
#include <commctrl.h>

namespace vardigo::win32 {

// kernel32: Windows 8, or Windows 7 with KB2533623.
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
SetDefaultDllDirectoriesFn SetDefaultDllDirectoriesEntry();

// comctl32, loaded by name (not path) with `loadFlags`, so the manifest
// still picks version 6 from the side-by-side store.
using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
InitCommonControlsExFn InitCommonControlsExEntry(DWORD loadFlags);

// user32's per-window DPI, and its metrics at a DPI: Windows 10 1607. Asked
// for once a window exists, so the delay-loaded user32 is there to look in.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
GetDpiForWindowFn GetDpiForWindowEntry();
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
AdjustWindowRectExForDpiFn AdjustWindowRectExForDpiEntry();
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
GetSystemMetricsForDpiFn GetSystemMetricsForDpiEntry();

}  // namespace vardigo::win32

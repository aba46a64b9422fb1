#pragma once
#include <windows.h>

#include "platform/win32/entry_points.h"

namespace vardigo::win32 {

// The sizes in pixels (square) that Windows draws a program's icon at on a
// window of `dpi`: `largeIcon` SM_CXICON (the taskbar, Alt+Tab), `smallIcon`
// SM_CXSMICON (the caption, the notification area): 32 and 16 at 96 DPI, 40
// and 20 at 120, 48 and 24 at 144, 64 and 32 at 192. Windows' own figures
// where it gives them at any DPI (`forDpi`); else the 96 DPI sizes scaled.
struct IconSizes {
  int largeIcon = 0;
  int smallIcon = 0;
  bool operator==(const IconSizes&) const = default;
};
IconSizes IconSizesAt(int dpi, GetSystemMetricsForDpiFn forDpi = GetSystemMetricsForDpiEntry());

// One icon resource at those two sizes, each the resource's image drawn for
// that size where it has one, so nothing is scaled that need not be. The
// caller destroys both.
struct AppIcons {
  HICON largeIcon = nullptr;
  HICON smallIcon = nullptr;
};

// At the sizes for `dpi`, the DPI of the window that shows them: again when
// the window moves to a monitor of another DPI. With no DPI (0), before a
// window tells its own, at the system's sizes (GetSystemMetrics). `module`
// may be a DLL or .exe loaded as an image resource.
AppIcons LoadAppIcons(HINSTANCE module, int resourceId, int dpi = 0);

}  // namespace vardigo::win32

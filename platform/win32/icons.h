#pragma once
#include <windows.h>

namespace vardigo::win32 {

// One icon resource at the two sizes Windows draws it: `largeIcon` 32 x 32,
// the window's icon as laid out; `smallIcon` at the system's small-icon size
// (SM_CXSMICON: 16 at 96 DPI), for the title bar and the notification area.
// Each is the resource's image drawn for that size where it has one, so
// nothing is scaled that need not be.
struct AppIcons {
  HICON largeIcon = nullptr;
  HICON smallIcon = nullptr;
};

// `module` may be a DLL or .exe loaded as an image resource.
AppIcons LoadAppIcons(HINSTANCE module, int resourceId);

}  // namespace vardigo::win32

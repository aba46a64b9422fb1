#pragma once
#include <windows.h>

namespace vardigo::win32 {

// One icon resource at the two sizes Windows draws it: `largeIcon` where it asks
// for SM_CXICON-sized icons (Alt+Tab), `smallIcon` at SM_CXSMICON (the title bar,
// the notification area). Each is the image of the resource drawn for that
// size when there is one, so nothing is scaled that need not be.
struct AppIcons {
  HICON largeIcon = nullptr;
  HICON smallIcon = nullptr;
};

// `module` may be a DLL or .exe loaded as an image resource.
AppIcons LoadAppIcons(HINSTANCE module, int resourceId);

}  // namespace vardigo::win32

#include "platform/win32/icons.h"

namespace vardigo::win32 {

AppIcons LoadAppIcons(HINSTANCE module, int resourceId) {
  const auto load = [&](int width, int height) {
    return static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, width, height, 0));
  };
  // The large one stays 32 x 32 at any DPI, as the window's layout gives it.
  return {load(32, 32), load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))};
}

}  // namespace vardigo::win32

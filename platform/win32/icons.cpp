#include "platform/win32/icons.h"

namespace vardigo::win32 {

IconSizes IconSizesAt(int dpi, GetSystemMetricsForDpiFn forDpi) {
  if (forDpi) {
    const IconSizes sizes{forDpi(SM_CXICON, static_cast<UINT>(dpi)),
                          forDpi(SM_CXSMICON, static_cast<UINT>(dpi))};
    if (sizes.largeIcon > 0 && sizes.smallIcon > 0) return sizes;
  }
  // Before Windows 10 1607 GetSystemMetrics knows the system's DPI only;
  // Windows scales the 96 DPI sizes so at any DPI.
  return {MulDiv(32, dpi, 96), MulDiv(16, dpi, 96)};
}

AppIcons LoadAppIcons(HINSTANCE module, int resourceId, int dpi) {
  const IconSizes sizes =
      dpi > 0 ? IconSizesAt(dpi)
              : IconSizes{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON)};
  const auto load = [&](int size) {
    return static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, 0));
  };
  return {load(sizes.largeIcon), load(sizes.smallIcon)};
}

}  // namespace vardigo::win32

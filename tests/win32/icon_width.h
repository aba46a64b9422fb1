#pragma once
// How wide an icon's image is, from the bitmaps Windows hands out for it.
#include <windows.h>

namespace vardigo::test {

inline int IconWidth(HICON icon) {
  ICONINFO parts{};
  if (!GetIconInfo(icon, &parts)) return 0;
  BITMAP bitmap{};
  GetObjectW(parts.hbmColor ? parts.hbmColor : parts.hbmMask, sizeof bitmap, &bitmap);
  if (parts.hbmColor) DeleteObject(parts.hbmColor);
  DeleteObject(parts.hbmMask);
  return bitmap.bmWidth;
}

}  // namespace vardigo::test

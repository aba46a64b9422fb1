#include "platform/win32/dpi.h"

#include "platform/win32/entry_points.h"

namespace vardigo::win32 {

namespace {

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int WindowDpi(HWND window) {
  const auto dpiForWindow = GetDpiForWindowEntry();
  const UINT dpi = dpiForWindow ? dpiForWindow(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : ScreenDpi();
}

RECT FrameAround(int width, int height, DWORD style, DWORD exStyle, int dpi) {
  const auto adjustForDpi = AdjustWindowRectExForDpiEntry();
  RECT frame{0, 0, width, height};
  if (adjustForDpi && adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    return frame;
  }
  frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return frame;
}

HFONT MakeFont(int dpi, bool underline) {
  return CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, underline ? TRUE : FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg 2");
}

int TextWidth(HWND window, HFONT font, const wchar_t* text, int length) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length, &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx + 2;
}

}  // namespace vardigo::win32

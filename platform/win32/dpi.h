#pragma once
// A window's DPI, and what it sizes: its frame and its fonts.
#include <windows.h>

#include "platform/window.h"

namespace vardigo::win32 {

// Without the per-window DPI calls (before Windows 10 1607) every window has
// the screen's DPI.
int WindowDpi(HWND window);

// The window rectangle around a client area, with the frame drawn at `dpi`.
RECT FrameAround(int width, int height, DWORD style, DWORD exStyle, int dpi);

// The dialog face at 8 points, for `dpi`.
HFONT MakeFont(int dpi, bool underline);

// How wide `text` is in `font` on `window`, with the pixel a control leaves
// either side of it.
int TextWidth(HWND window, HFONT font, const wchar_t* text, int length);

// Twips to pixels at `dpi`.
inline int Px(int twips, int dpi) { return MulDiv(twips, dpi, platform::kTwipsPerInch); }

}  // namespace vardigo::win32

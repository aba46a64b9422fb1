#pragma once
// A window's DPI, and what it sizes: its frame and its fonts.
#include <windows.h>

namespace vardigo::win32 {

// Without the per-window DPI calls (before Windows 10 1607) every window has
// the screen's DPI.
int WindowDpi(HWND window);

// The window rectangle around a client area, with the frame drawn at `dpi`.
RECT FrameAround(int width, int height, DWORD style, DWORD exStyle, int dpi);

// The dialog face at 8 points, for `dpi`.
HFONT MakeFont(int dpi, bool underline);

}  // namespace vardigo::win32

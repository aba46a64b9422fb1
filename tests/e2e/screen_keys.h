#pragma once
// What a person at the screen sees and types: the window in front, the
// control with the keyboard, keys pressed, and the pixels a window shows.
#include <windows.h>

#include <vector>

namespace e2e {

// The window with the keyboard in `window`'s thread, or nullptr.
HWND FocusOf(HWND window);
// Whether `upper` is above `lower` in the z-order of top-level windows.
bool IsAbove(HWND upper, HWND lower);
// Whether a person sees `upper` above `lower`: under an X window manager, in
// the manager's own stacking of Wine's X windows (Wine's z-order may say
// otherwise there); on Wine's desktop and on Windows, in the z-order.
bool ShownAbove(HWND upper, HWND lower);

// A key pressed and released, as the keyboard sends it to the window in front.
void PressKey(WORD key, bool shift = false);

// The pointer moved to `where` on the screen, as the mouse moves it; false
// when it could not be put on that very pixel.
bool MovePointer(POINT where);

// The screen's pixels in `rect` (screen coordinates), row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
};
Picture Capture(const RECT& rect);
// A control's client area on the screen, `inset` pixels in from each edge.
RECT ClientOnScreen(HWND control, int inset = 0);

// Contrast ratio of two colours, 1 to 21, from their relative luminance.
double Contrast(COLORREF a, COLORREF b);

// How a region reads: its most common colour taken as the background, and
// how many pixels stand out from it by at least a given ratio.
struct Legibility {
  COLORREF background = 0;
  double bestContrast = 1.0;  // of the pixel that stands out most
  int inkPixels = 0;          // pixels at least kInkContrast from the background
};
inline constexpr double kInkContrast = 4.5;
Legibility Read(const Picture& picture);

}  // namespace e2e

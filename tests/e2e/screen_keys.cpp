/*
 * Gives the tests window order, focus, synthetic input and screen pixels through Win32 calls.
 * Order comes from the X window manager's list where one can be read, otherwise from the z-order.
 * Legibility is measured in steps: ClientOnScreen gives a rectangle, Capture copies its pixels,
 * and Read reduces them to a background and an ink count by way of Contrast. Capture copies from
 * the screen itself, so a window covering the control is what gets measured.
 */
#include "screen_keys.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver.h"

namespace e2e {

namespace {

// The window manager's clients, bottom first, as it stacks them; none where
// no manager runs (Wine's desktop, Windows), which is learnt once.
std::optional<std::vector<unsigned long>> ManagerStacking() {
  // True from the start outside Wine, so no command is run there. Once set it stays set for the
  // process, and a manager started later goes unnoticed.
  static bool noManager = !UnderWine();
  if (noManager) return std::nullopt;
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  const std::wstring file = std::wstring(folder) + L"vardigo-stacking-" +
                            std::to_wstring(GetCurrentProcessId()) + L".txt";
  // A leftover file of the same name would otherwise pass for a fresh answer if the command wrote
  // nothing.
  DeleteFileW(file.c_str());
  // Without xprop the list is empty, as where no manager runs.
  RunOnUnixName(L"{ xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null || :; } >", file);
  std::vector<unsigned long> stacking;
  bool listed = false;
  if (FILE* in = _wfopen(file.c_str(), L"r")) {
    char line[4096] = {};
    if (std::fgets(line, sizeof line, in)) {
      const std::string text = line;
      listed = text.find("window id #") != std::string::npos;
      // From "window id # 0x1c00003, 0x2200007" this takes two ids: stoul accepts the 0x and stops
      // at the comma, and at + 2 steps past the prefix just read.
      for (auto at = text.find("0x"); listed && at != std::string::npos;
           at = text.find("0x", at + 2)) {
        stacking.push_back(std::stoul(text.substr(at), nullptr, 16));
      }
    }
    std::fclose(in);
  }
  DeleteFileW(file.c_str());
  if (!listed) {
    noManager = true;
    return std::nullopt;
  }
  return stacking;
}

// Whether `id` is an X window Wine made for a top-level window: its body,
// or the window it hands the manager where that is another.
bool IsXWindowOf(HWND window, unsigned long id) {
  for (const wchar_t* name : {L"__wine_x11_whole_window", L"__wine_x11_wm_window"}) {
    const auto made =
        static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(GetPropW(window, name)));
    // GetPropW gives null for a property that is not set, so zero must not count as a match.
    if (made != 0 && made == id) return true;
  }
  return false;
}

}  // namespace

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  // GetGUIThreadInfo fails unless cbSize is filled in.
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool IsAbove(HWND upper, HWND lower) {
  // Walks down from the topmost window, so whichever of the two is met first is the higher. If
  // neither is met the answer is false.
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == upper) return true;
    if (w == lower) return false;
  }
  return false;
}

bool ShownAbove(HWND upper, HWND lower) {
  const auto stacking = ManagerStacking();
  if (!stacking) return IsAbove(upper, lower);
  // The list is bottom first, hence the reverse walk.
  for (auto w = stacking->rbegin(); w != stacking->rend(); ++w) {
    if (IsXWindowOf(upper, *w)) return true;
    if (IsXWindowOf(lower, *w)) return false;
  }
  return false;
}

void PressKey(WORD key, bool shift) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  // One call for the whole sequence keeps other input from landing between Shift and the key.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool MovePointer(POINT where) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 1 || height <= 1) return false;
  // The system maps 0 to 65535 across the screen; the nearest mark to each
  // pixel is tried, then its neighbours, until the pointer is on it.
  for (const int nudge : {0, 1, -1, 2, -2}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // On a screen 1366 wide, x = 22 gives 1055, which is 21.99 pixels; where that is cut to 21, a
    // nudge of 1 gives 1056, or 22.01.
    input.mi.dx = MulDiv(where.x, 65536, width) + nudge;
    input.mi.dy = MulDiv(where.y, 65536, height) + nudge;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    // Injected input takes effect asynchronously, so each nudge gets about half a second before
    // the next is tried.
    for (int tries = 0; tries < 50; ++tries) {
      POINT now{};
      if (GetCursorPos(&now) && now.x == where.x && now.y == where.y) return true;
      Sleep(10);
    }
  }
  return false;
}

Picture Capture(const RECT& rect) {
  Picture picture;
  picture.width = rect.right - rect.left;
  picture.height = rect.bottom - rect.top;
  if (picture.width <= 0 || picture.height <= 0) return picture;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width, picture.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, picture.width, picture.height, screen, rect.left, rect.top, SRCCOPY);
  // GetDIBits needs the bitmap not to be selected into a device context.
  SelectObject(memory, old);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a row needs no padding, so the rows fill the DWORD vector exactly.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> bgra(static_cast<std::size_t>(picture.width) * picture.height);
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height), bgra.data(), &info,
            DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  picture.pixels.reserve(bgra.size());
  // A DIB pixel is 0x00RRGGBB but a COLORREF is 0x00BBGGRR: 0x00FF8000 becomes 0x000080FF.
  for (DWORD p : bgra) picture.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  return picture;
}

RECT ClientOnScreen(HWND control, int inset) {
  RECT rect;
  GetClientRect(control, &rect);
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  InflateRect(&rect, -inset, -inset);
  return rect;
}

namespace {

double Luminance(COLORREF c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) +
         0.0722 * channel(GetBValue(c));
}

}  // namespace

double Contrast(COLORREF a, COLORREF b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // Black on white gives 1.05 / 0.05 = 21; the order of the arguments does not matter.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Legibility Read(const Picture& picture) {
  Legibility result;
  std::map<COLORREF, int> counts;
  for (COLORREF p : picture.pixels) ++counts[p];
  int most = 0;
  for (const auto& [colour, count] : counts) {
    // On a tie the lower COLORREF wins, since the map runs in key order.
    if (count > most) {
      most = count;
      result.background = colour;
    }
  }
  for (const auto& [colour, count] : counts) {
    const double contrast = Contrast(colour, result.background);
    if (contrast > result.bestContrast) result.bestContrast = contrast;
    // Grey 128 on white comes to about 3.95, so it can raise bestContrast without counting as ink.
    if (contrast >= kInkContrast) result.inkPixels += count;
  }
  return result;
}

}  // namespace e2e

// The Disclaimer link as the real button control has it drawn: its focus
// rectangle follows Windows' focus cues, as every other control's does.
//
// Wine keeps no focus cues: its DefWindowProc neither keeps nor passes on
// WM_UPDATEUISTATE (WM_QUERYUISTATE is always 0), its dialog manager sends no
// WM_CHANGEUISTATE on a key, and its button never sets ODS_NOFOCUSRECT. So
// this program plays Windows' part around the real button and the real
// window: it keeps the state Windows keeps from WM_UPDATEUISTATE, and hands
// the link's drawing ODS_NOFOCUSRECT while focus cues are hidden, as
// Windows' button does.
#include <windows.h>

#include <gtest/gtest.h>

#include "import_hook.h"
#include "platform/win32/form_window.h"
#include "ui/layout.h"

namespace {

using namespace vardigo;

struct NoEvents final : platform::FormEvents {
  void OnClick(int) override {}
  void OnCloseBox() override {}
};

// Every focus rectangle drawn in this program: the link's drawing code
// calls user32 through this program's imports.
int focusRectangles = 0;
using DrawFocusRectFn = BOOL(WINAPI*)(HDC, const RECT*);
DrawFocusRectFn realDrawFocusRect = nullptr;
BOOL WINAPI CountedDrawFocusRect(HDC dc, const RECT* rect) {
  ++focusRectangles;
  return realDrawFocusRect(dc, rect);
}

// Windows' part, on the main window: the focus cues' state, and the link's
// WM_DRAWITEM as Windows' button sends it in that state.
bool cuesHidden = false;
int focusedDraws = 0;  // the link drawn while it had the focus
WNDPROC windowProc = nullptr;
LRESULT CALLBACK AsWindowsDoes(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_UPDATEUISTATE && (HIWORD(wp) & UISF_HIDEFOCUS)) {
    if (LOWORD(wp) == UIS_SET) cuesHidden = true;
    if (LOWORD(wp) == UIS_CLEAR) cuesHidden = false;
  }
  if (msg == WM_DRAWITEM) {
    DRAWITEMSTRUCT item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    if (item.CtlID == ui::form1::Label2) {
      if (item.itemState & ODS_FOCUS) ++focusedDraws;
      if (cuesHidden) item.itemState |= ODS_NOFOCUSRECT;
      return CallWindowProcW(windowProc, hwnd, msg, wp, reinterpret_cast<LPARAM>(&item));
    }
  }
  return CallWindowProcW(windowProc, hwnd, msg, wp, lp);
}

// Handles what is queued, keys through the dialog manager as the program's
// message loop hands them.
void Pump(HWND dialog) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    if (key && IsDialogMessageW(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The link drawn again as it is now: focus rectangles counted.
int FocusRectanglesOf(HWND link) {
  focusRectangles = 0;
  focusedDraws = 0;
  RedrawWindow(link, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GT(focusedDraws, 0) << "the link was not drawn with the focus";
  return focusRectangles;
}

TEST(Link, DrawsNoFocusRectangleWhileFocusCuesAreHiddenAndOneOnceAKeyShowsThem) {
  NoEvents events;
  win32::Win32MainWindow window(GetModuleHandleW(nullptr), ui::kForm1Spec,
                                LoadIconW(nullptr, IDI_APPLICATION));
  window.SetEvents(&events);
  ASSERT_EQ(window.Create(), std::nullopt);
  const HWND main = window.Hwnd();
  const HWND link = GetDlgItem(main, ui::form1::Label2);
  ASSERT_NE(link, nullptr);
  windowProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AsWindowsDoes)));
  const test::ImportHook hook("user32.dll", "DrawFocusRect",
                              reinterpret_cast<const void*>(&CountedDrawFocusRect));
  ASSERT_TRUE(hook.Hooked()) << "this program does not import DrawFocusRect from user32";
  realDrawFocusRect = hook.Real<DrawFocusRectFn>();
  window.Show();
  SetFocus(link);
  Pump(main);
  ASSERT_EQ(GetFocus(), link);
  EXPECT_GT(FocusRectanglesOf(link), 0) << "no focus rectangle while focus cues show";

  // A click on the link: Windows hides the focus cues.
  SendMessageW(main, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  EXPECT_EQ(FocusRectanglesOf(link), 0) << "a focus rectangle while Windows hides focus cues";

  // Tab through the dialog manager: Windows shows the cues again on that
  // key. The focus is then brought back to the link.
  PostMessageW(link, WM_KEYDOWN, VK_TAB, 0);
  Pump(main);
  ASSERT_NE(GetFocus(), link) << "Tab did not move the focus on";
  SendMessageW(main, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  SetFocus(link);
  EXPECT_GT(FocusRectanglesOf(link), 0) << "no focus rectangle once the cues show";

  SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc));
}

}  // namespace

// The Disclaimer link as the real button control has it drawn: its focus
// rectangle follows Windows' focus cues, as every other control's does.
//
// Wine keeps no focus cues: its DefWindowProc neither keeps nor passes on
// WM_UPDATEUISTATE (WM_QUERYUISTATE is always 0), its dialog manager sends no
// WM_CHANGEUISTATE on a key, and its button never sets ODS_NOFOCUSRECT. So
// this program plays Windows' part around the real button and the real
// window: it sends the WM_UPDATEUISTATE Windows sends after a click and after
// a key, keeps the state Windows keeps from it, and hands the link's drawing
// ODS_NOFOCUSRECT while focus cues are hidden, as Windows' button does.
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
  // Shown without taking the front, and the button told it has the keyboard
  // focus, as Windows tells it: the real focus belongs to the active window,
  // which the window of another test program may take at any moment.
  ShowWindow(main, SW_SHOWNA);
  SendMessageW(link, WM_SETFOCUS, 0, 0);
  // The cues shown, whatever Windows chose for a window no key has reached.
  SendMessageW(main, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  EXPECT_GT(FocusRectanglesOf(link), 0) << "no focus rectangle while focus cues show";

  // A click on the link: Windows hides the focus cues.
  SendMessageW(main, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  EXPECT_EQ(FocusRectanglesOf(link), 0) << "a focus rectangle while Windows hides focus cues";

  // A key: the dialog manager has Windows show the cues again.
  SendMessageW(main, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  EXPECT_GT(FocusRectanglesOf(link), 0) << "no focus rectangle once the cues show";

  SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc));
}

}  // namespace

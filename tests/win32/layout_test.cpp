// The two windows as Windows lays them out: every control's rectangle in
// client pixels, the client size and the font, at the DPI the window is made
// at and after the system moves it to monitors of other DPIs; and the frames.
// The twips are written out here rather than read from the program's layout,
// so a moved control turns this red.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../e2e/texts.h"
#include "platform/win32/form_window.h"
#include "platform/win32/text.h"
#include "ui/layout.h"

namespace {

using namespace vardigo;

// What a control shows of its own text.
enum class Shows {
  Value,   // an edit's or a list's: what is typed or listed
  Label,   // one line; a plain label may grow to the right to fit the font
  Link,    // one line, underlined, centred
  Button,  // centred, wrapped at blanks where it must
};

struct Placed {
  const char* name;
  int id;
  int left, top, width, height;  // twips
  Shows shows = Shows::Value;
};

struct Drawn {
  int clientWidth, clientHeight;  // twips
  std::vector<Placed> controls;
};

const Drawn kMain{5625,
                  1800,
                  {
                      {"Location", ui::form1::Location, 120, 120, 4335, 375},
                      {"Command4", ui::form1::Command4, 4560, 120, 975, 495, Shows::Button},
                      {"Label1", ui::form1::Label1, 120, 600, 2055, 255, Shows::Label},
                      {"scaninterval", ui::form1::scaninterval, 2400, 600, 735, 375},
                      {"Label2", ui::form1::Label2, 4560, 720, 975, 255, Shows::Link},
                      {"Command2", ui::form1::Command2, 120, 1200, 1815, 495, Shows::Button},
                      {"Command3", ui::form1::Command3, 2160, 1320, 1335, 255, Shows::Button},
                      {"Command1", ui::form1::Command1, 3720, 1200, 1815, 495, Shows::Button},
                  }};

const Drawn kEvents{7575,
                    3750,
                    {
                        {"Label1", ui::form2::Label1, 120, 120, 3495, 255, Shows::Label},
                        {"List", ui::form2::List, 120, 480, 7215, 2595},
                        {"Command2", ui::form2::Command2, 240, 3240, 2655, 375, Shows::Button},
                        {"Command1", ui::form2::Command1, 4560, 3240, 2655, 375, Shows::Button},
                    }};

// 8 points at each DPI, as a font height in pixels.
struct AtDpi {
  int dpi;
  int fontHeight;
};
constexpr AtDpi kMadeAt{96, -11};
// Where the system moves the window next, in this order: twice the pixels,
// then a DPI where twips/10 rounds, then back.
constexpr AtDpi kMovedTo[] = {{192, -21}, {144, -16}, {96, -11}};

// One of the longest lines the program writes.
const std::string kLongLine = win32::Narrow(e2e::text::kReference.deletion);

RECT InClient(HWND parent, HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Hidden labels that only name a control for screen readers are not counted.
std::size_t VisibleChildCount(HWND window) {
  std::size_t count = 0;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) ++count;
  }
  return count;
}

std::set<HFONT> FontsOf(HWND window) {
  std::set<HFONT> fonts;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    fonts.insert(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
  }
  return fonts;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The face GDI gives the control's font on this PC: a wider one than the
// design's is what pushes a label under its neighbour.
std::wstring FaceOf(HWND control) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return face;
}

// `text` as the control draws it, in its own font: one line, or wrapped at
// blanks within `width`.
SIZE Extent(HWND control, const std::wstring& text, int width = 0) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  if (width == 0) {
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  } else {
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    size = {r.right, r.bottom};
  }
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

// The whole text shows: within the client rectangle, less a button's edge.
void ExpectTextFits(HWND control, Shows shows) {
  if (shows == Shows::Value) return;
  const std::wstring text = WindowText(control);
  ASSERT_FALSE(text.empty());
  RECT client;
  GetClientRect(control, &client);
  if (shows == Shows::Button) InflateRect(&client, -2, -2);
  const SIZE size = Extent(control, text, shows == Shows::Button ? client.right - client.left : 0);
  EXPECT_LE(size.cx, client.right - client.left)
      << "the text is cut at the side, drawn in " << FaceOf(control);
  EXPECT_LE(size.cy, client.bottom - client.top)
      << "the text is cut at the bottom, drawn in " << FaceOf(control);
}

// A label grown to its text stops short of whatever lies to its right.
void ExpectNoLabelRunsUnder(HWND window, const Drawn& drawn) {
  for (const Placed& label : drawn.controls) {
    if (label.shows != Shows::Label) continue;
    const RECT l = InClient(window, GetDlgItem(window, label.id));
    for (const Placed& other : drawn.controls) {
      if (other.id == label.id) continue;
      const RECT o = InClient(window, GetDlgItem(window, other.id));
      RECT both;
      EXPECT_FALSE(IntersectRect(&both, &l, &o))
          << label.name << " runs under " << other.name << ", drawn in "
          << FaceOf(GetDlgItem(window, label.id));
    }
  }
}

void ExpectLaidOut(HWND window, const Drawn& drawn, const AtDpi& at) {
  SCOPED_TRACE(testing::Message() << "at " << at.dpi << " DPI");
  const auto px = [&](int twips) { return MulDiv(twips, at.dpi, 1440); };
  RECT client;
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, px(drawn.clientWidth)) << "client width";
  EXPECT_EQ(client.bottom, px(drawn.clientHeight)) << "client height";
  EXPECT_EQ(VisibleChildCount(window), drawn.controls.size());

  for (const Placed& c : drawn.controls) {
    SCOPED_TRACE(c.name);
    HWND control = GetDlgItem(window, c.id);
    ASSERT_NE(control, nullptr);
    const RECT r = InClient(window, control);
    EXPECT_EQ(r.left, px(c.left)) << "left";
    EXPECT_EQ(r.top, px(c.top)) << "top";
    EXPECT_EQ(r.bottom - r.top, px(c.height)) << "height";
    if (c.shows == Shows::Label) {
      EXPECT_GE(r.right - r.left, px(c.width)) << "width";
      EXPECT_LE(r.right, client.right) << "past the client edge";
    } else {
      EXPECT_EQ(r.right - r.left, px(c.width)) << "width";
    }

    LOGFONTW font{};
    ASSERT_EQ(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                         sizeof font, &font),
              static_cast<int>(sizeof font))
        << "no font";
    EXPECT_EQ(font.lfHeight, at.fontHeight) << "font height";
    EXPECT_EQ(font.lfUnderline != 0, c.shows == Shows::Link) << "underline";
    ExpectTextFits(control, c.shows);
  }
  ExpectNoLabelRunsUnder(window, drawn);
}

// What the system sends when the window moves to a monitor of `dpi`: the new
// DPI and a rectangle at a new place whose client area holds the layout at
// that DPI. Under Wine the frame keeps its thickness whatever the DPI, so the
// rectangle is built around today's frame.
RECT MoveToDpi(HWND window, const Drawn& drawn, int dpi) {
  RECT outer;
  RECT client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const int frameWidth = outer.right - outer.left - client.right;
  const int frameHeight = outer.bottom - outer.top - client.bottom;
  const int left = dpi / 2;
  const int top = dpi / 3;
  RECT suggested{left, top, left + MulDiv(drawn.clientWidth, dpi, 1440) + frameWidth,
                 top + MulDiv(drawn.clientHeight, dpi, 1440) + frameHeight};
  const RECT sent = suggested;
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  return sent;
}

void ExpectCentredOnTheWorkArea(HWND window) {
  RECT work;
  RECT outer;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(window, &outer);
  EXPECT_LE(std::abs((outer.left - work.left) - (work.right - outer.right)), 1);
  EXPECT_LE(std::abs((outer.top - work.top) - (work.bottom - outer.bottom)), 1);
}

int ListExtent(HWND window) {
  return static_cast<int>(
      SendMessageW(GetDlgItem(window, ui::form2::List), LB_GETHORIZONTALEXTENT, 0, 0));
}

class Windows : public testing::Test {
 protected:
  Windows() {
    main_.Create();
    events_.Load();
  }

  // Made at 96 DPI, then moved through the others; the old fonts go once
  // nothing shows them.
  void CheckAcrossDpis(HWND window, const Drawn& drawn) {
    ASSERT_NE(window, nullptr);
    ExpectLaidOut(window, drawn, kMadeAt);
    ExpectCentredOnTheWorkArea(window);
    for (const AtDpi& at : kMovedTo) {
      SCOPED_TRACE(testing::Message() << "moved to " << at.dpi << " DPI");
      const std::set<HFONT> before = FontsOf(window);
      const RECT suggested = MoveToDpi(window, drawn, at.dpi);
      RECT outer;
      GetWindowRect(window, &outer);
      EXPECT_TRUE(EqualRect(&outer, &suggested))
          << "not the suggested rectangle: (" << outer.left << ", " << outer.top << ")-("
          << outer.right << ", " << outer.bottom << ") for (" << suggested.left << ", "
          << suggested.top << ")-(" << suggested.right << ", " << suggested.bottom << ")";
      ExpectLaidOut(window, drawn, at);
      for (HFONT old : before) {
        EXPECT_NE(GetObjectType(old), static_cast<DWORD>(OBJ_FONT)) << "an old font was kept";
      }
    }
  }

  HINSTANCE instance_ = GetModuleHandleW(nullptr);
  HICON icon_ = LoadIconW(nullptr, IDI_APPLICATION);
  win32::Win32MainWindow main_{instance_, ui::kForm1Spec, icon_};
  win32::Win32ListWindow events_{instance_, ui::kForm2Spec, ui::form2::List, icon_};
};

TEST_F(Windows, MainWindowControlsSitWhereDrawnAtEveryDpi) { CheckAcrossDpis(main_.Hwnd(), kMain); }

TEST_F(Windows, EventListControlsSitWhereDrawnAtEveryDpi) {
  CheckAcrossDpis(events_.Hwnd(), kEvents);
}

// The list scrolls sideways as far as its longest line reaches in today's font.
TEST_F(Windows, EventListScrollRangeFollowsTheDpi) {
  HWND window = events_.Hwnd();
  events_.Append(kLongLine);
  const int at96 = ListExtent(window);
  ASSERT_GT(at96, MulDiv(7215, 96, 1440)) << "the long line should need scrolling";
  for (const AtDpi& at : kMovedTo) {
    SCOPED_TRACE(testing::Message() << "moved to " << at.dpi << " DPI");
    MoveToDpi(window, kEvents, at.dpi);
    const double expected = at96 * at.dpi / 96.0;
    EXPECT_NEAR(ListExtent(window), expected, expected * 0.15);
  }
  events_.Clear();
  EXPECT_EQ(ListExtent(window), 0);

  // After a clear a line narrower than the old widest still gets its range.
  const std::string shorter = kLongLine.substr(0, kLongLine.size() * 3 / 4);
  events_.Append(shorter);
  HWND list = GetDlgItem(window, ui::form2::List);
  const int needed = Extent(list, win32::Widen(shorter)).cx;
  RECT client;
  GetClientRect(list, &client);
  ASSERT_GT(needed, client.right) << "the shorter line should need scrolling too";
  EXPECT_GE(ListExtent(window), needed);
  EXPECT_LT(ListExtent(window), at96) << "the widest line was forgotten with the lines";
}

TEST_F(Windows, FramesAreFixedAndTheEventListIsAToolWindowOutOfTheTaskbar) {
  struct Expected {
    const char* name;
    HWND window;
    bool toolWindow;
  };
  for (const Expected& w : {Expected{"main window", main_.Hwnd(), false},
                            Expected{"event list", events_.Hwnd(), true}}) {
    SCOPED_TRACE(w.name);
    const auto style = static_cast<DWORD>(GetWindowLongW(w.window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(w.window, GWL_EXSTYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION)) << "caption and border";
    EXPECT_TRUE(style & WS_SYSMENU) << "close box";
    EXPECT_FALSE(style & WS_THICKFRAME) << "the border must not size";
    EXPECT_FALSE(style & WS_MINIMIZEBOX) << "minimize box";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "maximize box";
    EXPECT_EQ((exStyle & WS_EX_TOOLWINDOW) != 0, w.toolWindow) << "tool window";
    // A tool window without WS_EX_APPWINDOW and without an owner that shows
    // has no taskbar button.
    if (w.toolWindow) {
      EXPECT_FALSE(exStyle & WS_EX_APPWINDOW) << "forced into the taskbar";
      EXPECT_EQ(GetWindow(w.window, GW_OWNER), nullptr);
    }
  }
}

// Texts of every length and script read back whole.
TEST_F(Windows, TextsReadBackWhole) {
  const std::string cases[] = {
      "",
      "1",
      " +2.5\t",
      std::string(30, '7'),
      std::string(31, '7'),
      std::string(32, '7'),
      std::string(300, '8'),
      "\xD0\x90\xD0\xB4 12",              // Cyrillic
      "12 \xF0\x9F\x9B\xA1",              // an emoji, two wide units
      std::string(29, '9') + "\xC3\xA9",  // the 30th unit not ASCII
      std::string(40, '9') + "\xC3\xA9",
  };
  for (const std::string& text : cases) {
    main_.SetText(ui::form1::scaninterval, text);
    EXPECT_EQ(main_.Text(ui::form1::scaninterval), text) << text.size() << " bytes";
  }
}

// Vardigo.exe's manifest as the system's own reader finds it: per-monitor
// (second form) where that is known, else per-monitor, and the system DPI
// on systems older than both.
TEST(Manifest, AsksForPerMonitorDpiAwareness) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring exe = self;
  exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"Vardigo.exe";
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = exe.c_str();
  request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
  HANDLE context = CreateActCtxW(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE)
      << "no manifest in Vardigo.exe: error " << GetLastError();

  const auto setting = [&](const wchar_t* space, const wchar_t* name) {
    wchar_t value[128] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, space, name, value, 128, &written)) {
      return std::wstring(L"(none: error ") + std::to_wstring(GetLastError()) + L")";
    }
    return std::wstring(value);
  };
  EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
            L"PerMonitorV2, PerMonitor");
  EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
            L"true");
  ReleaseActCtx(context);
}

}  // namespace

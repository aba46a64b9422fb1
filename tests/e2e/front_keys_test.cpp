// Vardigo by keyboard alone, and a box that waits never lost behind its own
// windows: every key goes to the window in front, as a person's would.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver.h"
#include "screen_keys.h"
#include "texts.h"

namespace e2e {
namespace {

// Longer than two one-second intervals.
constexpr Ms kQuiet = 2500ms;

class ByKeyboard : public testing::Test {
 protected:
  void ChooseProgram() {
    app_.Choose(files_.Program());
    app_.WaitForText(form1::Location, files_.Folder());
  }

  void WaitForFocus(HWND control, const std::wstring& what) {
    WaitUntil([&] { return FocusOf(control) == control; }, kWindowWait,
              L"the keyboard did not reach " + what);
  }

  void WaitForFront(HWND window, const std::wstring& what) {
    WaitUntil([&] { return GetForegroundWindow() == window; }, kWindowWait,
              what + L" did not come to the front");
  }

  // Tab until `control` has the keyboard, each press waited for until the
  // keyboard moves: a key still on its way would move it past `control`
  // after the check. Sync cannot tell: a posted message overtakes keys.
  void TabTo(HWND control, const std::wstring& what) {
    constexpr int kTabStops = 7;
    for (int presses = 0; FocusOf(control) != control; ++presses) {
      if (presses == kTabStops) Fail(L"Tab went round the window without reaching " + what);
      const HWND had = FocusOf(control);
      PressKey(VK_TAB);
      WaitUntil([&] { return FocusOf(control) != had; }, kWindowWait,
                L"Tab did not move the keyboard on towards " + what);
    }
  }

  // Wine restacks a window a moment after it was shown or activated, and
  // Vardigo raises the box again on that; only a box left below fails.
  void WaitForAbove(HWND upper, HWND lower, const std::wstring& what) {
    WaitUntil([&] { return ShownAbove(upper, lower); }, kWindowWait, what);
  }

  // Enter, pressed at whatever is in front, answers the box.
  void AnswerByEnter(const Box& box) {
    PressKey(VK_RETURN);
    WaitUntil([&] { return !IsVisible(box.hwnd); }, kWindowWait,
              L"Enter did not answer the box '" + box.title + L"'");
  }

  // A change while checking raises a box; flipped again should one go
  // untold, so a slow machine fails in the assertions that follow.
  Box AlertFromAFlip() {
    for (int flip = 0; flip < 4; ++flip) {
      readOnly_ = !readOnly_;
      SetReadOnly(files_.Program(), readOnly_);
      if (app_.BoxWithin(kQuiet)) return app_.WaitForBox(text::kAttackTitle);
    }
    Fail(L"no change was reported");
  }

  // Checking, the main window in front, and the event list open in front of
  // it when `listOpen`: then the reference file goes, and the deletion's box
  // is answered; the stop's box comes next.
  void DeleteWhileInFront(bool listOpen) {
    ChooseProgram();
    StartCheckingEverySecond();
    WaitForFront(app_.Main(), L"the main window");
    if (listOpen) {
      app_.Click(form1::Command3);
      WaitUntil([&] { return app_.Events() != nullptr; }, kWindowWait, L"no event list");
      WaitForFront(app_.Events(), L"the event list, opened by its button,");
    }
    Remove(files_.Reference());
    AnswerByEnter(app_.WaitForBox(text::kDeletionTitle));
  }

  void StartCheckingEverySecond() {
    app_.SetText(form1::scaninterval, L"1");
    app_.Click(form1::Command2);
    app_.WaitForText(form1::Command2, text::kStop);
  }

  FixtureFolder files_{1000, 200};
  Vardigo app_;
  bool readOnly_ = false;
};

class Keyboard : public ByKeyboard {};
class WaitingBox : public ByKeyboard {};

TEST_F(Keyboard, TabWalksEveryControlInOrderAndEnterOrSpacePressTheDisclaimer) {
  ChooseProgram();
  WaitForFront(app_.Main(), L"the main window");
  WaitForFocus(app_.Control(form1::Location), L"the first tab stop at start-up");

  struct Stop {
    int id;
    const wchar_t* name;
  };
  const Stop order[] = {{form1::Command4, L"Change Location"}, {form1::scaninterval, L"interval"},
                        {form1::Label2, L"Disclaimer"},        {form1::Command2, L"Start"},
                        {form1::Command3, L"List of Events"},  {form1::Command1, L"Minimize"},
                        {form1::Location, L"Location again"}};
  for (const Stop& stop : order) {
    PressKey(VK_TAB);
    WaitForFocus(app_.Control(stop.id), stop.name);
  }
  PressKey(VK_TAB, true);
  WaitForFocus(app_.Control(form1::Command1), L"Minimize, by Shift+Tab");

  for (WORD key : {WORD{VK_RETURN}, WORD{VK_SPACE}}) {
    SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Space");
    HWND disclaimer = app_.Control(form1::Label2);
    TabTo(disclaimer, L"the Disclaimer");
    PressKey(key);
    const Box box = app_.WaitForBox(text::kDisclaimerTitle);
    EXPECT_EQ(box.text, text::kDisclaimer);
    AnswerByEnter(box);
    // Back where it was before the box.
    WaitForFocus(disclaimer, L"the Disclaimer after its box");
  }
  // The captions carry no access keys.
  EXPECT_EQ(app_.Text(form1::Label2), text::kDisclaimerLink);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStart);
}

// The Location box shows the folder watched; typed into, it keeps it.
TEST_F(Keyboard, TypingIntoTheLocationBoxChangesNothing) {
  ChooseProgram();
  WaitForFront(app_.Main(), L"the main window");
  HWND location = app_.Control(form1::Location);
  WaitForFocus(location, L"the Location box at start-up");
  for (WORD key : {WORD{'X'}, WORD{VK_END}, WORD{VK_BACK}, WORD{VK_HOME}, WORD{VK_DELETE}}) {
    PressKey(key);
  }
  // Keys are handled in order: once Tab has moved on, the edits are done.
  PressKey(VK_TAB);
  WaitForFocus(app_.Control(form1::Command4), L"Change Location, after the keys");
  EXPECT_EQ(app_.Text(form1::Location), files_.Folder());
  EXPECT_TRUE(GetWindowLongW(location, GWL_STYLE) & ES_READONLY) << "the box takes typing";
}

TEST_F(Keyboard, TheEventListOpensOnItsListEscAndEnterCloseItAndEnterPressesTheFocusedButton) {
  // A missing reference file: the first tick stops with one line.
  Remove(files_.Reference());
  ChooseProgram();
  StartCheckingEverySecond();
  AnswerByEnter(app_.WaitForBox(text::kDeletionTitle));
  const Box stopped = app_.WaitForBox(text::kStoppedTitle);
  WaitForFront(stopped.hwnd, L"the stop's box");
  AnswerByEnter(stopped);

  HWND events = app_.Events();
  HWND list = app_.EventsControl(form2::List);
  WaitForFront(events, L"the event list");
  WaitForFocus(list, L"the event list's list");
  const std::vector<std::wstring> lines = app_.EventLines();
  ASSERT_EQ(lines, std::vector<std::wstring>{text::kReference.deletion});
  const auto style =
      static_cast<DWORD>(GetWindowLongW(app_.EventsControl(form2::Command1), GWL_STYLE));
  EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON)) << "Close is the default";

  // Esc and Enter each do what Close does: hidden, the lines kept.
  for (WORD key : {WORD{VK_ESCAPE}, WORD{VK_RETURN}}) {
    SCOPED_TRACE(key == VK_ESCAPE ? "Esc" : "Enter");
    PressKey(key);
    WaitUntil([&] { return !IsVisible(events); }, kWindowWait, L"the key did not close the list");
    EXPECT_TRUE(IsWindow(events));
    app_.Click(form1::Command3);
    WaitForFront(events, L"the event list");
    WaitForFocus(list, L"the list, which had the keyboard last");
    EXPECT_EQ(app_.EventLines(), lines);
  }

  // Enter on a focused button presses that one.
  PressKey(VK_TAB);
  WaitForFocus(app_.EventsControl(form2::Command2), L"Clear Events Listing");
  PressKey(VK_RETURN);
  app_.WaitForEventLines({});
  EXPECT_TRUE(IsVisible(events));
}

// A file deleted while the main window is in front, with the event list
// closed or already open: once the boxes are answered the event list is in
// front with the keyboard, Esc closes it, and the keys go back to the main
// window.
class AfterADeletion : public ByKeyboard, public testing::WithParamInterface<bool> {};

TEST_P(AfterADeletion, TheEventListInFrontTakesEscThenTheMainWindowTheKeys) {
  DeleteWhileInFront(GetParam());
  AnswerByEnter(app_.WaitForBox(text::kStoppedTitle));

  HWND events = app_.Events();
  WaitForFront(events, L"the event list");
  WaitForFocus(app_.EventsControl(form2::List), L"the event list's list");
  PressKey(VK_ESCAPE);
  WaitUntil([&] { return !IsVisible(events); }, kWindowWait, L"Esc did not close the event list");

  HWND main = app_.Main();
  WaitForFront(main, L"the main window, once the list closed,");
  WaitUntil([&] { return IsChild(main, FocusOf(main)); }, kWindowWait,
            L"the keyboard did not go back to the main window");
  const HWND had = FocusOf(main);
  PressKey(VK_TAB);
  WaitUntil([&] { return FocusOf(main) != had && IsChild(main, FocusOf(main)); }, kWindowWait,
            L"Tab did not move on in the main window");
}

INSTANTIATE_TEST_SUITE_P(EventList, AfterADeletion, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "AlreadyOpen" : "Closed";
                         });

// The stop's box is the event list's own: when it is answered Windows gives
// the list the front, and the main window, held while the box waited, stays
// behind it, with the list or the main window in front when the file goes.
class FrontAfterStop : public ByKeyboard, public testing::WithParamInterface<bool> {};

TEST_P(FrontAfterStop, TheEventListOwnsTheBoxThenKeepsTheFrontWithTheKeyboard) {
  DeleteWhileInFront(GetParam());
  const Box stopped = app_.WaitForBox(text::kStoppedTitle);
  HWND events = app_.Events();
  HWND main = app_.Main();
  EXPECT_EQ(GetWindow(stopped.hwnd, GW_OWNER), events) << "the stop's box is not the list's own";
  EXPECT_FALSE(IsWindowEnabled(main)) << "the main window takes input while the box waits";
  AnswerByEnter(stopped);

  WaitForFront(events, L"the event list");
  WaitForFocus(app_.EventsControl(form2::List), L"the event list's list");
  // A desktop that hands the front to another window does so at once; a
  // while later the list still has it, above the main window.
  for (int look = 0; look < 10; ++look) {
    Sleep(100);
    EXPECT_EQ(GetForegroundWindow(), events)
        << "the list lost the front after " << look * 100 << " ms";
    EXPECT_TRUE(IsAbove(events, main)) << "the main window was raised over the list";
  }
  EXPECT_TRUE(IsWindowEnabled(main)) << "the main window was left disabled";
}

INSTANTIATE_TEST_SUITE_P(EventList, FrontAfterStop, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "AlreadyOpen" : "Closed";
                         });

// The event list with more lines than it has rows, and a line wider than
// it: whenever it is shown, and whenever a line comes while it is shown, the
// newest line is inside the list's client area (above the sideways scroll
// bar too), selected, so the keys start from it and a screen reader reads it.
class NewestLine : public ByKeyboard {
 protected:
  static LRESULT Ask(HWND list, UINT message, WPARAM wp = 0, LPARAM lp = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(list, message, wp, lp, SMTO_NORMAL, 5000, &result)) {
      Fail(L"the event list did not answer message " + std::to_wstring(message));
    }
    return static_cast<LRESULT>(result);
  }

  HWND List() { return app_.EventsControl(form2::List); }

  // How many whole lines the list shows at once.
  int Rows() {
    RECT client;
    GetClientRect(List(), &client);
    const auto height = Ask(List(), LB_GETITEMHEIGHT);
    if (height <= 0) Fail(L"the event list's lines have no height");
    return static_cast<int>(client.bottom / height);
  }

  // Alerts answered, each one line more, until the list holds `lines`.
  void FillTo(std::size_t lines) {
    while (app_.EventLines().size() < lines) {
      const std::size_t before = app_.EventLines().size();
      AnswerByEnter(AlertFromAFlip());
      WaitUntil([&] { return app_.EventLines().size() > before; }, kWindowWait,
                L"the alert's line did not reach the event list");
    }
  }

  // More lines than rows, then the reference file's deletion, whose line is
  // wider than the list, and the stop, answered.
  void FillAndStop() {
    ChooseProgram();
    StartCheckingEverySecond();
    WaitForFront(app_.Main(), L"the main window");
    FillTo(1);
    FillTo(static_cast<std::size_t>(Rows()) + 3);
    Remove(files_.Reference());
    AnswerByEnter(app_.WaitForBox(text::kDeletionTitle));
    AnswerByEnter(app_.WaitForBox(text::kStoppedTitle));
    WaitForFront(app_.Events(), L"the event list after the stop");
  }

  void ExpectTheNewestInView(const wchar_t* when) {
    SCOPED_TRACE(Utf8(when));
    HWND list = List();
    const std::vector<std::wstring> lines = app_.EventLines();
    const auto count = static_cast<int>(lines.size());
    ASSERT_GT(count, Rows()) << "no more lines than rows";
    RECT client;
    GetClientRect(list, &client);
    ASSERT_GT(Ask(list, LB_GETHORIZONTALEXTENT), client.right) << "no line wider than the list";
    EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) << "no sideways scroll bar";
    const int newest = count - 1;
    // Set as the list was shown or the line added, before the front moved.
    EXPECT_EQ(Ask(list, LB_GETCURSEL), newest) << "the newest line is not selected";
    EXPECT_EQ(Ask(list, LB_GETCARETINDEX), newest) << "the keys do not start from the newest line";
    RECT line{};
    ASSERT_NE(
        Ask(list, LB_GETITEMRECT, static_cast<WPARAM>(newest), reinterpret_cast<LPARAM>(&line)),
        LB_ERR);
    EXPECT_GE(line.top, client.top) << "the newest line is above the list's view";
    EXPECT_LE(line.bottom, client.bottom)
        << "the newest line is below the list's view, at " << line.top << "-" << line.bottom
        << " of " << client.bottom;
    EXPECT_GE(line.left, client.left);
    EXPECT_LT(line.left, client.right) << "the newest line's start is out of view";
  }
};

TEST_F(NewestLine, InViewAndChosenWithTheKeyboardAfterTheStop) {
  FillAndStop();
  EXPECT_EQ(app_.EventLines().back(), text::kReference.deletion);
  WaitForFocus(List(), L"the event list's list after the stop");
  ExpectTheNewestInView(L"after the stop");
}

TEST_F(NewestLine, InViewWhenListOfEventsShowsTheListAndWhenALineComesWhileItShows) {
  FillAndStop();
  // Closed, lines kept; checking again, more lines come while it is hidden.
  app_.ClickEvents(form2::Command1);
  WaitUntil([&] { return !IsVisible(app_.Events()); }, kWindowWait, L"Close did not hide the list");
  MakeFile(files_.Reference(), 200, kOriginalStamp);
  StartCheckingEverySecond();
  FillTo(app_.EventLines().size() + static_cast<std::size_t>(Rows()));
  app_.Click(form1::Command3);
  WaitForFront(app_.Events(), L"the event list, opened by List of Events,");
  ExpectTheNewestInView(L"opened by List of Events");

  FillTo(app_.EventLines().size() + 1);
  WaitForFront(app_.Events(), L"the event list after the box");
  ExpectTheNewestInView(L"a line come while it shows");
}

// The pointer over the main window comes the way the tray's callback does,
// its x the code: where the window is wider than 514 px (144 dpi and more),
// crossing x = 514, 515 or 517 over its background moves neither the
// keyboard nor the window, and takes the front from nobody.
class Hover : public ByKeyboard {};

TEST_F(Hover, ThePointerOverTheWindowsBackgroundChangesNothing) {
  ChooseProgram();
  HWND main = app_.Main();
  WaitForFront(main, L"the main window");
  RECT client;
  ASSERT_TRUE(GetClientRect(main, &client));
  if (client.right <= 517) {
    GTEST_SKIP() << "this holds where the main window is wider than 517 px (144 dpi and "
                 << "more); here it is " << client.right << " px wide, so the pointer over it "
                 << "never reaches x = 514";
  }
  HWND interval = app_.Control(form1::scaninterval);
  TabTo(interval, L"the interval box");
  RECT placed;
  GetWindowRect(main, &placed);
  // Between the buttons' row and the row above it, as laid out in twips.
  const int dpi = static_cast<int>(std::lround(client.right * 1440.0 / 5625));
  const int y = MulDiv(1087, dpi, 1440);
  for (const int x : {514, 515, 517}) {
    SCOPED_TRACE(testing::Message() << "x = " << x);
    POINT over{x, y};
    ASSERT_EQ(ChildWindowFromPointEx(main, over, CWP_SKIPINVISIBLE), main)
        << "not the window's background";
    ClientToScreen(main, &over);
    ASSERT_TRUE(MovePointer(over))
        << "the pointer did not go to (" << over.x << ", " << over.y << ")";
  }
  // A key after the moves is handled after them: it reaches the interval box.
  PressKey('7');
  app_.WaitForText(form1::scaninterval, L"7");
  EXPECT_EQ(FocusOf(main), interval) << "the keyboard moved";
  EXPECT_EQ(GetForegroundWindow(), main);
  RECT now;
  GetWindowRect(main, &now);
  EXPECT_TRUE(EqualRect(&now, &placed)) << "the window moved";
}

// The event list closed by Esc while the main window sits in the tray: no
// window of ours is left to take the keys, and the hidden list's buttons
// take none.
TEST_F(Keyboard, AHiddenEventListTakesNoKey) {
  Remove(files_.Reference());
  ChooseProgram();
  StartCheckingEverySecond();
  AnswerByEnter(app_.WaitForBox(text::kDeletionTitle));
  AnswerByEnter(app_.WaitForBox(text::kStoppedTitle));
  HWND events = app_.Events();
  WaitForFocus(app_.EventsControl(form2::List), L"the event list's list");
  PressKey(VK_TAB);
  WaitForFocus(app_.EventsControl(form2::Command2), L"Clear Events Listing");

  app_.Click(form1::Command1);
  app_.WaitForMainVisible(false);
  WaitForFront(events, L"the event list, with the main window in the tray,");
  PressKey(VK_ESCAPE);
  WaitUntil([&] { return !IsVisible(events); }, kWindowWait, L"Esc did not close the event list");
  PressKey(VK_SPACE);
  PressKey(VK_RETURN);
  app_.ExpectNoBoxFor(500ms);
  EXPECT_EQ(app_.EventLines(), std::vector<std::wstring>{text::kReference.deletion})
      << "a key pressed the hidden list's Clear";
  EXPECT_FALSE(IsVisible(app_.Main()));

  // Wine hands a key to the window that had the keyboard when it was typed:
  // Space typed as Esc was closing the list reaches the hidden Clear itself.
  HWND clear = app_.EventsControl(form2::Command2);
  PostMessageW(clear, WM_KEYDOWN, VK_SPACE, 1);
  PostMessageW(clear, WM_KEYUP, VK_SPACE, 0xC0000001);
  app_.Sync();
  EXPECT_EQ(app_.EventLines(), std::vector<std::wstring>{text::kReference.deletion})
      << "Space that reached the hidden list's Clear pressed it";
}

// The shell's three restoring clicks, each while an alert waits with the
// window in the tray: the box stays in front of the window and takes Enter.
TEST_F(WaitingBox, StaysInFrontWithTheKeyboardWhenTheTrayRestoresTheWindow) {
  ChooseProgram();
  StartCheckingEverySecond();
  for (int mouse : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP}) {
    SCOPED_TRACE(testing::Message() << "mouse message " << mouse);
    app_.Click(form1::Command1);
    app_.WaitForMainVisible(false);
    const Box box = AlertFromAFlip();

    // The box is the window's own, so the desktop or the window manager keeps
    // it above the window whenever that shows.
    EXPECT_EQ(GetWindow(box.hwnd, GW_OWNER), app_.Main()) << "the box is not the window's own";
    app_.TrayCallback(mouse);
    app_.WaitForMainVisible(true);
    WaitForFront(box.hwnd, L"the box");
    WaitForAbove(box.hwnd, app_.Main(), L"the main window covers the box");
    AnswerByEnter(box);
    WaitForFront(app_.Main(), L"the main window after the box");
  }
}

// An alert while the event list is the window of ours in front, active or
// below another program's window, is above it and the main window, and once
// it is answered the list has the front again, with the keyboard on the
// control that had it, not in the main window.
TEST_F(WaitingBox, TheWindowInFrontWhenItOpensHasTheKeyboardBackAfterIt) {
  ChooseProgram();
  StartCheckingEverySecond();
  WaitForFront(app_.Main(), L"the main window");
  app_.Click(form1::Command3);
  WaitUntil([&] { return app_.Events() != nullptr; }, kWindowWait, L"no event list");
  HWND events = app_.Events();
  WaitForFront(events, L"the event list, opened by its button,");
  HWND clear = app_.EventsControl(form2::Command2);
  TabTo(clear, L"Clear Events Listing");

  for (const bool another : {false, true}) {
    SCOPED_TRACE(another ? "another program in front" : "the event list active");
    HWND other = nullptr;
    if (another) {
      other = CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                              0, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      ASSERT_NE(other, nullptr);
      SetForegroundWindow(other);
      WaitForFront(other, L"another program's window");
    }
    const Box box = AlertFromAFlip();
    EXPECT_EQ(GetWindow(box.hwnd, GW_OWNER), events) << "the box is not the list's own";
    EXPECT_FALSE(IsWindowEnabled(events)) << "the event list takes input while the box waits";
    EXPECT_FALSE(IsWindowEnabled(app_.Main())) << "the main window takes input while the box waits";
    WaitForFront(box.hwnd, L"the box");
    WaitForAbove(box.hwnd, events, L"the event list covers the box");
    WaitForAbove(box.hwnd, app_.Main(), L"the main window covers the box");
    AnswerByEnter(box);
    WaitForFront(events, L"the event list after the box");
    WaitForFocus(clear, L"Clear Events Listing after the box");
    EXPECT_TRUE(ShownAbove(events, app_.Main())) << "the main window was raised over the list";
    EXPECT_TRUE(IsWindowEnabled(app_.Main())) << "the main window was left disabled";
    if (other) DestroyWindow(other);
  }
}

// A deletion seen from the tray: the window and the event list come back,
// and each box is in front of them and answered by Enter.
TEST_F(WaitingBox, StaysInFrontWithTheKeyboardThroughTheStopAfterADeletion) {
  ChooseProgram();
  StartCheckingEverySecond();
  app_.Click(form1::Command1);
  app_.WaitForMainVisible(false);
  AnswerByEnter(AlertFromAFlip());

  Remove(files_.Reference());
  const Box deleted = app_.WaitForBox(text::kDeletionTitle);
  WaitForFront(deleted.hwnd, L"the deletion's box");
  AnswerByEnter(deleted);

  const Box stopped = app_.WaitForBox(text::kStoppedTitle);
  WaitForFront(stopped.hwnd, L"the stop's box");
  EXPECT_TRUE(IsVisible(app_.Main()));
  WaitForAbove(stopped.hwnd, app_.Main(), L"the main window covers the box");
  WaitForAbove(stopped.hwnd, app_.Events(), L"the event list covers the box");
  AnswerByEnter(stopped);
  WaitForFocus(app_.EventsControl(form2::List), L"the event list's list after the stop");
}

}  // namespace
}  // namespace e2e

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <regex>

#include "rig.h"
#include "ui/sys_tray.h"

namespace {

using namespace vardigo;
using test::Rig;
using Lines = std::vector<std::string>;

TEST(TrayTip, FormatAndPadding) {
  fake::FakeRandom random;
  random.values = {0.25, 0.75};
  platform::NotifyIconData icon;
  ui::BuildTrayTip(icon, random);
  const std::string tip(icon.szTip.begin(), icon.szTip.end());
  // The numbers fit a draw scaled by its upper bound, cut to a whole and raised by one: 0.25 *
  // 9992903 = 2498225.75 gives 2498226, and 0.75 * 9999299 = 7499474.25 gives 7499475.
  const std::string expected = " 2498226-Vardigo-7499475 ";
  EXPECT_EQ(tip.substr(0, expected.size()), expected);
  EXPECT_EQ(tip[expected.size()], '\0');
  // The text is 25 characters and its terminator one more, so the remaining 38 of the 64 must be
  // spaces.
  EXPECT_EQ(tip.substr(expected.size() + 1), std::string(64 - expected.size() - 1, ' '));
  EXPECT_EQ(random.reseeds, 2) << "reseeded before each draw";
}

TEST(TrayTip, BoundsOfBothNumbers) {
  // The largest double under 1, so the draw reaches its top value without ever being 1.
  const double justBelowOne = std::nextafter(1.0, 0.0);
  struct Case {
    double r1, r2;
    const char* tip;
  } cases[] = {
      {0.0, 0.0, " 1-Vardigo-1 "},
      {justBelowOne, justBelowOne, " 9992903-Vardigo-9999299 "},
  };
  for (const auto& c : cases) {
    fake::FakeRandom random;
    random.values = {c.r1, c.r2};
    platform::NotifyIconData icon;
    ui::BuildTrayTip(icon, random);
    const std::string text = test::TipText(icon);
    EXPECT_EQ(text, std::string(c.tip) + '\0');
    // Seven digits on each side give 25 characters, plus the terminator that TipText keeps.
    EXPECT_LE(text.size(), 26u);
  }
}

TEST(TrayTip, RealGeneratorGivesANewWellFormedTipEachCall) {
  platform::ClockRandom random([]() -> std::uint64_t {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  });
  platform::NotifyIconData icon;
  // The \0 is read by the regex, not by the compiler, and matches the terminator at the end of the
  // text.
  const std::regex shape(R"( ([0-9]+)-Vardigo-([0-9]+) \0)");
  std::string previous;
  for (int i = 0; i < 50; ++i) {
    ui::BuildTrayTip(icon, random);
    const std::string text = test::TipText(icon);
    std::smatch m;
    // The groups are usable only after a match, hence ASSERT before they are converted.
    ASSERT_TRUE(std::regex_match(text, m, shape)) << text;
    EXPECT_GE(std::stol(m[1]), 1);
    EXPECT_LE(std::stol(m[1]), 9992903);
    EXPECT_GE(std::stol(m[2]), 1);
    EXPECT_LE(std::stol(m[2]), 9999299);
    EXPECT_NE(text, previous);
    previous = text;
  }
}

class Tray : public testing::Test {
 protected:
  void SetUp() override {
    rig.LoadWith();
    rig.journal.lines.clear();
  }
  // Brings the rig to the minimized state and forgets the calls that took, so a test sees just
  // what its own callback does.
  void Minimize() {
    rig.Click(ui::form1::Command1);
    ASSERT_FALSE(rig.window.visible);
    ASSERT_TRUE(rig.tray.iconPresent);
    rig.journal.lines.clear();
  }
  // The shell's callback arrives as pointer motion with the code as x, in
  // twips at 15 twips per pixel.
  void Callback(int code) { rig.form1.OnPointerMove(code * 15.0, 15.0); }
  Rig rig;
};

TEST_F(Tray, MinimizeHidesAndAddsTheIconWithAFreshTip) {
  const std::string tipBefore = test::TipText(rig.trayIcon);
  rig.Click(ui::form1::Command1);
  EXPECT_EQ(rig.journal.lines, (Lines{"window.minimize", "window.hide", "tray.add"}));
  ASSERT_EQ(rig.tray.calls.size(), 1u);
  EXPECT_NE(test::TipText(rig.tray.calls[0].second), tipBefore);
  EXPECT_EQ(rig.tray.calls[0].second.hWnd, rig.window.WindowHandle());
}

TEST_F(Tray, ReleaseAndDoubleClickRestore) {
  for (int code : {514, 515, 517}) {
    SCOPED_TRACE(code);
    // Needed in each pass, because the callback before it has restored the window.
    Minimize();
    Callback(code);
    EXPECT_EQ(rig.journal.lines,
              (Lines{"window.normal", "window.front", "window.show", "tray.delete"}));
    EXPECT_TRUE(rig.window.visible);
    EXPECT_EQ(rig.window.State(), platform::WindowState::Normal);
    EXPECT_FALSE(rig.tray.iconPresent);
  }
}

// The window restored is the one in front, over an event list left open.
TEST_F(Tray, RestoringGivesTheKeysToTheMainWindow) {
  rig.Click(ui::form1::Command3);
  ASSERT_EQ(rig.Keys(), "list");
  Minimize();
  Callback(514);
  EXPECT_EQ(rig.Keys(), "window");
  EXPECT_TRUE(rig.listWindow.visible);
}

TEST_F(Tray, PressesAndMotionDoNothing) {
  Minimize();
  // The codes around and between the three that restore, and zero.
  for (int code : {512, 513, 516, 518, 519, 0}) Callback(code);
  EXPECT_TRUE(rig.journal.lines.empty());
  EXPECT_FALSE(rig.window.visible);
  EXPECT_TRUE(rig.tray.iconPresent);
}

TEST_F(Tray, CodeIsRoundedHalfToEven) {
  struct Case {
    double xTwips, twipsPerPixel;
    bool restores;
  } cases[] = {
      {514 * 12.0, 12.0, true},  // 120 dpi
      {514 * 7.5, 7.5, true},    // 192 dpi
      {514.5, 1.0, true},        // halves go to the even neighbour: 514
      {513.5, 1.0, true},        // 514
      {515.5, 1.0, false},       // 516
      {516.5, 1.0, false},       // 516
      {512.5, 1.0, false},       // 512
      {516.6, 1.0, true},        // 517
      {517.5, 1.0, false},       // 518
  };
  for (const auto& c : cases) {
    Minimize();
    rig.form1.OnPointerMove(c.xTwips, c.twipsPerPixel);
    EXPECT_EQ(rig.window.visible, c.restores) << c.xTwips << " / " << c.twipsPerPixel;
    if (!c.restores) Callback(514);
  }
}

// The window's own pointer motion comes the same way: over a window on the
// desktop, an x of 514, 515 or 517 pixels changes nothing, the keyboard's
// place and the stacking included.
TEST_F(Tray, APointerOverTheShownWindowChangesNothing) {
  for (const bool listOpen : {false, true}) {
    SCOPED_TRACE(listOpen ? "with the event list in front" : "the main window alone");
    if (listOpen) rig.Click(ui::form1::Command3);
    const std::string keys = rig.Keys();
    const std::string tip = test::TipText(rig.trayIcon);
    rig.journal.lines.clear();
    for (int x : {514, 515, 517}) {
      for (double twipsPerPixel : {15.0, 10.0, 7.5}) {  // 96, 144, 192 dpi
        rig.form1.OnPointerMove(x * twipsPerPixel, twipsPerPixel);
      }
    }
    EXPECT_EQ(rig.journal.lines, Lines{});
    EXPECT_EQ(rig.Keys(), keys);
    EXPECT_EQ(test::TipText(rig.trayIcon), tip);
  }
}

TEST_F(Tray, EveryResizeBuildsANewTip) {
  std::string tip = test::TipText(rig.trayIcon);
  for (int i = 0; i < 3; ++i) {
    Minimize();
    Callback(514);
    EXPECT_NE(test::TipText(rig.trayIcon), tip);
    tip = test::TipText(rig.trayIcon);
  }
}

TEST_F(Tray, IconComesBackWhenTheShellRestartsOnlyIfItWasThere) {
  rig.form1.OnShellRestart();
  EXPECT_TRUE(rig.tray.calls.empty());
  Minimize();
  rig.form1.OnShellRestart();
  // The icon alone is added again; the window stays hidden.
  EXPECT_EQ(rig.journal.lines, Lines{"tray.add"});
  // Restoring deletes the icon, so the next shell restart has nothing to bring back.
  Callback(514);
  rig.journal.lines.clear();
  rig.form1.OnShellRestart();
  EXPECT_TRUE(rig.journal.lines.empty());
}

}  // namespace

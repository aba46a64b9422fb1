/*
 * Checks the main form by driving it through a Rig of fakes: a test loads the form, clicks
 * controls, edits the fake files between ticks, then reads back the boxes shown, the state and the
 * journal. The journal lists effects in the order they happened, so comparing it whole checks the
 * sequence as well as the content. Order matters in the set-up too: the files must exist before
 * the load, because the baselines are read when the chooser is answered, and ticking starts with a
 * click on Command2. Paths that end the program run inside RunToTheEnd, whose Ended record is what
 * those tests inspect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ending.h"
#include "engine/file_check.h"
#include "engine/snapshot.h"
#include "rig.h"
#include "ui/sys_tray.h"

namespace {

using namespace vardigo;
using platform::BoxStyle;
using platform::ChooserResult;
using test::kProgram;
using test::kReference;
using test::Rig;
using test::RunToTheEnd;
using Lines = std::vector<std::string>;

// The program's own texts; tests/unit/texts_test.cpp pins each one as a literal.
const auto& kProgramTexts = engine::TextsFor(engine::WatchedFile::Program);
const auto& kReferenceTexts = engine::TextsFor(engine::WatchedFile::Reference);
namespace text = ui::text;

// Makes an owning string of a view, because std::string and std::string_view do not join with +
// and the journal comparisons need std::string elements.
std::string S(std::string_view text) { return std::string(text); }
// A journal line of a box shown.
std::string BoxLine(const char* style, std::string_view title, std::string_view text) {
  // Style "error", title "T" and text "x" give "box error [T] x". The spacing and brackets must
  // match the journal's own lines exactly, as they are compared as whole strings.
  return std::string("box ") + style + " [" + S(title) + "] " + S(text);
}

// ---- Load sequence -------------------------------------------------------

TEST(LoadSequence, OkShowsTheChosenFolder) {
  Rig rig;
  rig.LoadWith(kProgram);
  EXPECT_TRUE(rig.window.visible);
  EXPECT_EQ(rig.window.Text(ui::form1::Location), "C:\\AW\\");
  // This rig holds no files, so nothing could be read at the choice and both baselines are still
  // pending. With both files put in place first, the same load leaves these two flags false.
  EXPECT_TRUE(rig.state.FirstProgramCheck);
  EXPECT_TRUE(rig.state.FirstReferenceCheck);
  EXPECT_TRUE(rig.boxes.shown.empty());
  // The load fills in the icon's record without adding the icon: it appears in the tray when
  // Command1 is clicked, as the end-of-session test checks.
  EXPECT_EQ(rig.trayIcon.cbSize, 88u);
  EXPECT_EQ(rig.trayIcon.hWnd, rig.window.WindowHandle());
  EXPECT_EQ(rig.trayIcon.hIcon, rig.window.IconHandle());
  EXPECT_EQ(rig.trayIcon.uID, 1u);
  EXPECT_EQ(rig.trayIcon.uFlags, 7u);
  EXPECT_EQ(rig.trayIcon.uCallbackMessage, 512u);
  EXPECT_EQ(test::TipText(rig.trayIcon).front(), ' ');
  // The window is on screen before the chooser opens over it, with the
  // program's settings.
  const auto& j = rig.journal.lines;
  const auto chooser = std::find(j.begin(), j.end(),
                                 "chooser.show [Select Ad-Aware Main Application] Ad-aware.exe "
                                 "(Ad-Aware Executable | Ad-aware.exe) in C:\\Program Files");
  // Stops here if the chooser line is missing, since the order check below would mean nothing
  // against end().
  ASSERT_NE(chooser, j.end());
  // A missing "window.show" fails as well: find would return end(), which is not before the
  // chooser's position.
  EXPECT_LT(std::find(j.begin(), j.end(), "window.show"), chooser);
}

TEST(LoadSequence, FolderIsCutAtTheLastBackslashWhateverTheName) {
  Rig rig;
  // No such file exists in the rig and the name is not the expected one, yet the load accepts it:
  // the folder is everything up to and including the last backslash.
  rig.LoadWith("D:\\X\\tool.exe");
  EXPECT_EQ(rig.window.Text(ui::form1::Location), "D:\\X\\");
}

// One way for the load to end the program: the chooser's answer, and the text of the one box that
// must explain it. The name also becomes part of the test's name, so it must stay free of spaces
// and punctuation.
struct Ending {
  const char* name;
  ChooserResult result;
  const char* fileName;
  std::string_view box;
  // Found by GoogleTest through argument-dependent lookup, so a failure prints the case's name
  // instead of the struct's raw bytes.
  friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

// Carries the parameter and nothing else; the test body builds its own Rig, so the cases share no
// state.
class LoadEnding : public testing::TestWithParam<Ending> {};

TEST_P(LoadEnding, ShowsItsBoxThenEndsAtOnce) {
  const Ending& e = GetParam();
  Rig rig;
  rig.dialog.Answer(e.result, e.fileName);
  // Calls Load directly because the chooser's answer has already been queued above.
  const test::Ended ended = RunToTheEnd(rig, [](Rig& r) { r.form1.Load(); });
  ASSERT_TRUE(ended.ended);
  // Fatal on purpose: the lines below index the first box.
  ASSERT_EQ(ended.boxes.size(), 1u);
  EXPECT_EQ(ended.boxes[0].text, e.box);
  EXPECT_EQ(ended.boxes[0].style, BoxStyle::Warning);
  EXPECT_EQ(ended.boxes[0].title, platform::kAppTitle);
  EXPECT_EQ(ended.journal.back(), "process.end");
  EXPECT_TRUE(ended.trayCalls.empty()) << "no icon left behind";
  for (const std::string& line : ended.journal) {
    // rfind with position 0 can match only at the very start, so this is a prefix test: it gives 0
    // when the line begins with "text Location" and npos otherwise.
    EXPECT_NE(line.rfind("text Location", 0), 0u) << "the folder was shown: " << line;
  }
}

// NoBackslash is the case where the chooser says OK but the name has no folder to cut out. It gets
// the same box as a chooser that failed.
INSTANTIATE_TEST_SUITE_P(
    Endings, LoadEnding,
    testing::Values(Ending{"Cancel", ChooserResult::Cancelled, "", text::kCancelled},
                    Ending{"Failure", ChooserResult::Failed, "", text::kChooserError},
                    Ending{"NoBackslash", ChooserResult::Ok, "Ad-aware.exe", text::kChooserError}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Simple handlers -----------------------------------------------------

TEST(Handlers, DisclaimerBox) {
  // No load is run first: the disclaimer does not depend on a folder having been chosen.
  Rig rig;
  rig.Click(ui::form1::Label2);
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].title, text::kDisclaimerTitle);
  EXPECT_EQ(rig.boxes.shown[0].style, BoxStyle::Plain);
  EXPECT_EQ(rig.boxes.shown[0].text, text::kDisclaimer);
}

TEST(Handlers, ListOfEventsShowsTheEventList) {
  Rig rig;
  // The list is created on demand, so both flags are checked: loaded for its creation, visible for
  // its being shown.
  rig.Click(ui::form1::Command3);
  EXPECT_TRUE(rig.listWindow.loaded);
  EXPECT_TRUE(rig.listWindow.visible);
}

TEST(Handlers, CloseRemovesTheIconUnloadsTheListAndEnds) {
  Rig rig;
  rig.LoadWith();
  // An entry brings the event list into being, so that closing has a list to unload.
  rig.form2.Append("x");
  // Drops the lines of the load, leaving the closing steps alone to be compared.
  rig.journal.lines.clear();
  const test::Ended ended = RunToTheEnd(rig, [](Rig& r) { r.form1.OnCloseBox(); });
  EXPECT_TRUE(ended.ended);
  // The delete is sent even though the icon was not in the tray here. The process must end last,
  // as nothing after it would run.
  EXPECT_EQ(ended.journal, (Lines{"tray.delete", "list.unload", "process.end"}));
}

// Logging off ends the program the way its close box does, from the desktop
// and from the notification area alike.
TEST(Handlers, EndOfSessionRemovesTheIconUnloadsTheListAndEnds) {
  for (const bool inTray : {false, true}) {
    SCOPED_TRACE(inTray ? "in the tray" : "on the desktop");
    Rig rig;
    rig.LoadWith();
    rig.form2.Append("x");
    if (inTray) rig.Click(ui::form1::Command1);
    // Makes sure each pass really starts where its trace says, or both could pass from the same
    // place.
    ASSERT_EQ(rig.tray.iconPresent, inTray);
    rig.journal.lines.clear();
    const test::Ended ended = RunToTheEnd(rig, [](Rig& r) { r.form1.OnEndSession(); });
    EXPECT_TRUE(ended.ended);
    EXPECT_EQ(ended.journal, (Lines{"tray.delete", "list.unload", "process.end"}));
    EXPECT_FALSE(ended.iconPresent);
    ASSERT_FALSE(ended.trayCalls.empty());
    EXPECT_EQ(ended.trayCalls.back().message, platform::TrayMessage::Delete);
    // The shell identifies an icon by its window handle and id together, so the delete has to
    // carry the same pair as the record filled in at load, or the icon would stay behind.
    EXPECT_EQ(ended.trayCalls.back().hWnd, rig.window.WindowHandle());
    EXPECT_EQ(ended.trayCalls.back().uID, 1u);
  }
}

TEST(Handlers, ChangeLocationRestartsTheLoadSequenceAndLeavesTheTickerAlone) {
  Rig rig;
  rig.PutBothFiles();
  rig.LoadWith();
  rig.Click(ui::form1::Command2);
  ASSERT_TRUE(rig.Tick());
  // Guards the checks further down: the flags must be false now for their being true after the new
  // choice to prove a reset.
  ASSERT_FALSE(rig.state.FirstProgramCheck);

  // The rig has no files in this folder, so the new choice reads nothing and both baselines become
  // pending again.
  rig.dialog.Answer(ChooserResult::Ok, "D:\\X\\tool.exe");
  rig.Click(ui::form1::Command4);
  // The folder's text is the last effect: nothing is journalled after it, such as a timer being
  // armed anew.
  EXPECT_EQ(rig.journal.lines.back(), "text Location := D:\\X\\");
  EXPECT_TRUE(rig.state.FirstProgramCheck);
  EXPECT_TRUE(rig.state.FirstReferenceCheck);
  EXPECT_TRUE(rig.Timer1.Ticking());
  EXPECT_EQ(rig.Caption(), text::kStop);

  // Cancelling a later choice ends the program as at start-up.
  rig.dialog.Answer(ChooserResult::Cancelled);
  const test::Ended ended = RunToTheEnd(rig, [](Rig& r) { r.Click(ui::form1::Command4); });
  EXPECT_TRUE(ended.ended);
  // Only the last box counts here, and it must be the one for the cancelled choice.
  ASSERT_FALSE(ended.boxes.empty());
  EXPECT_EQ(ended.boxes.back().text, text::kCancelled);
}

// ---- Start and stop ------------------------------------------------------

TEST(StartStop, GoodIntervalArmsTheTickerAndFlipsTheCaption) {
  Rig rig;
  rig.LoadWith();
  // The choice does lookups of its own, so the count is taken now and compared after Start rather
  // than expected to be zero.
  const int lookupsAtTheChoice = rig.files.lookups;
  // Surrounding blanks are accepted and the fraction is dropped: " 2.5 " becomes 2 seconds, hence
  // a period of 2000 ms. Truncation and rounding half to even both give 2 here, so this value does
  // not tell them apart.
  rig.window.SetText(ui::form1::scaninterval, " 2.5 ");
  rig.Click(ui::form1::Command2);
  EXPECT_EQ(rig.Caption(), text::kStop);
  EXPECT_EQ(rig.state.ScanInterval, 2);
  EXPECT_TRUE(rig.Timer1.Ticking());
  EXPECT_EQ(rig.timer.periodMs, 2000u);
  EXPECT_TRUE(rig.boxes.shown.empty());
  EXPECT_EQ(rig.files.lookups, lookupsAtTheChoice) << "the first check comes one period later";

  // The same button stops a running check; its caption tells which of the two a click will do.
  rig.Click(ui::form1::Command2);
  EXPECT_EQ(rig.Caption(), text::kStart);
  EXPECT_FALSE(rig.Timer1.Enabled());
  EXPECT_TRUE(rig.listWindow.visible) << "stopping shows the event list";
}

// An interval text that must be refused, with the box that refuses it.
struct BadInterval {
  const char* text;
  std::string_view box;
  // The quotes keep the empty text visible in a failure message.
  friend void PrintTo(const BadInterval& b, std::ostream* os) { *os << '"' << b.text << '"'; }
};

class StartWithBadInterval : public testing::TestWithParam<BadInterval> {};

TEST_P(StartWithBadInterval, OnlyTheWarningBox) {
  Rig rig;
  rig.LoadWith();
  rig.journal.lines.clear();
  rig.window.SetText(ui::form1::scaninterval, GetParam().text);
  rig.Click(ui::form1::Command2);
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].text, GetParam().box);
  EXPECT_EQ(rig.boxes.shown[0].style, BoxStyle::Warning);
  EXPECT_EQ(rig.boxes.shown[0].title, platform::kAppTitle);
  EXPECT_EQ(rig.Caption(), text::kStart);
  EXPECT_FALSE(rig.Timer1.Enabled());
  // A refused text must leave no trace: "-5" reaches neither the period nor the stored interval,
  // so both still read 0.
  EXPECT_EQ(rig.Timer1.Period(), 0);
  EXPECT_EQ(rig.state.ScanInterval, 0);
}

// "40000" is a number but lies above 32767, the largest interval the next test sees accepted, and
// is refused with the not-a-number box. "0.4" comes down to 0 and so counts as too small, like "0"
// itself.
INSTANTIATE_TEST_SUITE_P(
    Table, StartWithBadInterval,
    testing::Values(BadInterval{"", text::kNotANumber}, BadInterval{"ten", text::kNotANumber},
                    BadInterval{"40000", text::kNotANumber}, BadInterval{"0", text::kTooSmall},
                    BadInterval{"0.4", text::kTooSmall}, BadInterval{"-5", text::kTooSmall}));

// In milliseconds, 33 seconds is 33000, the first whole second past the 16-bit limit of 32767, and
// 32767 seconds is 32767000. Both products need a wider type, which is why the expected value is
// computed from stoll.
TEST(StartStop, LargeIntervalsAreNotLostToOverflow) {
  for (const char* text : {"33", "32767"}) {
    Rig rig;
    rig.LoadWith();
    rig.window.SetText(ui::form1::scaninterval, text);
    rig.Click(ui::form1::Command2);
    EXPECT_TRUE(rig.Timer1.Ticking()) << text;
    EXPECT_EQ(rig.Timer1.Period(), std::stoll(text) * 1000) << text;
  }
}

// ---- The tick ------------------------------------------------------------

class Ticking : public testing::Test {
 protected:
  // Brings the form to a running check at a period of 1000 ms with one quiet tick behind it. The
  // files go in before the load so that the choice can read their baselines, and the journal is
  // cleared last so that a test sees only its own effects. A fatal failure here keeps the test
  // body from running.
  void SetUp() override {
    rig.PutBothFiles();
    rig.LoadWith();
    rig.window.SetText(ui::form1::scaninterval, "1");
    rig.Click(ui::form1::Command2);
    ASSERT_TRUE(rig.Tick());  // compares with the baselines of the choice
    ASSERT_TRUE(rig.boxes.shown.empty());
    rig.journal.lines.clear();
  }
  Rig rig;
};

TEST_F(Ticking, TheFirstTickLeavesTheBaselinesOfTheChoiceAsTheyWere) {
  EXPECT_FALSE(rig.state.FirstProgramCheck);
  EXPECT_FALSE(rig.state.FirstReferenceCheck);
  EXPECT_EQ(rig.state.ProgramBase.SizeKey, "1000 Bytes");
  EXPECT_EQ(rig.state.ReferenceBase.SizeKey, "1000 Bytes");
  // The program file is checked first and the reference file second, so after a full tick the path
  // left in the state is the reference's.
  EXPECT_EQ(rig.state.WatchPath, kReference);
  EXPECT_TRUE(rig.Timer1.Ticking());
}

// One tick with three differences gives three boxes: the program's attribute, then the reference's
// size, then its modified time. The timer is disarmed once before the first box and armed once
// after the last, not around each, and the list is loaded only ahead of its first entry.
TEST_F(Ticking, ChangesRaiseBoxesInOrderThenTheTickerIsReArmed) {
  rig.files.At(kReference).size = 2000;
  rig.files.At(kReference).lastWritten = {2020, 1, 2, 3, 4, 5};
  // Adds the one bit and keeps the others, so that no further attribute change is told.
  rig.files.At(kProgram).attributes |= platform::attr::kReadOnly;
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.journal.lines,
            (Lines{"timer.disarm",  // nothing wakes the program while a box waits
                   BoxLine("error", text::kAttackTitle, kProgramTexts.readOnlyAdded), "list.load",
                   "list.append " + S(kProgramTexts.readOnlyAdded),
                   BoxLine("error", text::kAttackTitle, kReferenceTexts.size),
                   "list.append " + S(kReferenceTexts.size),
                   BoxLine("error", text::kAttackTitle, kReferenceTexts.modified),
                   "list.append " + S(kReferenceTexts.modified), "timer.arm 1000"}));
  EXPECT_EQ(rig.Caption(), text::kStop);
  // Alerts are appended to the list without bringing it up; here it stays hidden because nothing
  // has stopped the checking.
  EXPECT_FALSE(rig.listWindow.visible);
}

TEST_F(Ticking, IntervalChangedWhileRunningTakesEffectAtTheNextTick) {
  rig.window.SetText(ui::form1::scaninterval, "3");
  // Typing a new interval does not touch the running timer; the text is read again by the tick,
  // which then turns 3 into 3000 ms.
  EXPECT_EQ(rig.timer.periodMs, 1000u);
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.timer.periodMs, 3000u);
}

TEST_F(Ticking, BadIntervalDuringARunChecksNothingAndKeepsThePeriod) {
  for (const char* text : {"x", "0"}) {
    rig.window.SetText(ui::form1::scaninterval, text);
    // Gives a check something drastic to find: had the tick looked at the files, it would have
    // told a deletion and stopped.
    rig.files.Remove(kProgram);
    rig.files.lookups = 0;
    ASSERT_TRUE(rig.Tick());
    // The one box is the complaint about the interval. The run goes on at its old period, so a
    // corrected text can be picked up by a later tick.
    EXPECT_EQ(rig.boxes.shown.size(), 1u) << text;
    EXPECT_EQ(rig.files.lookups, 0);
    EXPECT_FALSE(rig.state.FilesDeleted);
    EXPECT_TRUE(rig.Timer1.Ticking());
    EXPECT_EQ(rig.Timer1.Period(), 1000);
    rig.boxes.shown.clear();
    // Puts the file back because both passes share the fixture's rig, and the next one removes it
    // again.
    rig.files.Put(kProgram, test::PlainFile());
  }
}

TEST_F(Ticking, DeletionStopsInOrderOfEffects) {
  rig.files.Remove(kProgram);
  rig.window.SetState(platform::WindowState::Minimized);  // in the tray
  // Cleared after minimising, so that the steps into the tray are not mixed with those of the
  // stop.
  rig.journal.lines.clear();
  ASSERT_TRUE(rig.Tick());
  const std::string del(kProgramTexts.deletion);
  // The stop comes after both files are checked. The window is restored before its icon is
  // deleted, and the list is brought to the front before the last box, so the box opens over it.
  // No "timer.arm" line may appear, unlike after an ordinary alert.
  EXPECT_EQ(rig.journal.lines,
            (Lines{"timer.disarm", BoxLine("error", text::kDeletionTitle, del), "list.load",
                   "list.append " + del,
                   // the reference file is still checked; the ticker stays off
                   "window.normal", "window.front", "window.show", "tray.delete",
                   "text Command2 := " + S(text::kStart), "list.show", "list.front",
                   BoxLine("information", text::kStoppedTitle, text::kStopped)}));
  EXPECT_FALSE(rig.Timer1.Enabled());
  EXPECT_FALSE(rig.tray.iconPresent);
  EXPECT_EQ(rig.state.ReferenceBase.SizeKey, "1000 Bytes");
  EXPECT_FALSE(rig.state.FirstReferenceCheck);
}

// Whichever way the event list comes up, it comes up in front of the main
// window, with the keys; the stop's box is answered with it in front.
TEST_F(Ticking, EveryWayToTheEventListLeavesItInFrontWithTheKeys) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> before;  // where the user is
    std::function<void(Rig&)> show;    // what brings the list up
  };
  const auto nothing = [](Rig&) {};
  // The assertion returns from this lambda only, not from the test; the checks after c.show still
  // run.
  const auto deletion = [](Rig& r) {
    r.files.Remove(kReference);
    ASSERT_TRUE(r.Tick());
  };
  const Case cases[] = {
      {"Stop Checking!", nothing, [](Rig& r) { r.Click(ui::form1::Command2); }},
      {"List of Events", nothing, [](Rig& r) { r.Click(ui::form1::Command3); }},
      {"deletion, window on the desktop", [](Rig& r) { r.window.BringToFront(); }, deletion},
      {"deletion, window in the tray", [](Rig& r) { r.Click(ui::form1::Command1); }, deletion},
      {"deletion, list already open", [](Rig& r) { r.Click(ui::form1::Command3); }, deletion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh rig for each case instead of the fixture's, so an open list or a stopped check does
    // not carry over into the next case.
    Rig r;
    r.PutBothFiles();
    r.LoadWith();
    r.window.SetText(ui::form1::scaninterval, "1");
    r.Click(ui::form1::Command2);
    ASSERT_TRUE(r.Tick());
    c.before(r);
    std::vector<std::string> keysAtBoxes;
    // Set after c.before, so it notes only the boxes raised by the way under test. It records who
    // has the keys while a box is open, which could not be told once the box is gone.
    r.boxes.whileOpen = [&](const fake::Box&) { keysAtBoxes.push_back(r.front.window); };
    c.show(r);
    EXPECT_EQ(r.Keys(), "list");
    EXPECT_TRUE(r.window.visible);
    // The two button cases raise no box. A deletion raises two, its own and then the stop's, so
    // the last entry is the one to look at.
    if (!r.boxes.shown.empty()) {
      EXPECT_EQ(r.boxes.shown.back().title, text::kStoppedTitle);
      EXPECT_EQ(keysAtBoxes.back(), "list") << "the stop's box opens over the event list";
    }
  }
}

TEST_F(Ticking, RestartAfterTheFilesAreBackDoesNotStopForTheOldDeletion) {
  rig.files.Remove(kReference);
  ASSERT_TRUE(rig.Tick());
  ASSERT_EQ(rig.Caption(), text::kStart);
  // The same plain file as at the choice, so it equals the stored baseline and the restart has no
  // change to tell.
  rig.files.Put(kReference, test::PlainFile());
  rig.boxes.shown.clear();

  rig.Click(ui::form1::Command2);
  ASSERT_TRUE(rig.Tick());
  // A deletion remembered from the earlier stop would show here: the tick would stop again and put
  // the caption back to Start.
  EXPECT_EQ(rig.Caption(), text::kStop);
  EXPECT_TRUE(rig.boxes.shown.empty()) << "compared against the baseline kept all along";
  EXPECT_TRUE(rig.Timer1.Ticking());

  // A file still missing is found again, and stops again.
  rig.files.Remove(kReference);
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.Caption(), text::kStart);
}

TEST_F(Ticking, NoTickBeginsWhileAnEarlierOneWaitsOnABox) {
  rig.files.At(kProgram).size = 1;
  rig.files.At(kReference).size = 1;
  int nested = 0;
  rig.boxes.whileOpen = [&](const fake::Box&) {
    // The modal loop delivers the timer's messages.
    nested += rig.Tick() ? 1 : 0;
  };
  ASSERT_TRUE(rig.Tick());
  // One nested attempt for each of the two boxes. A true result from Tick does not mean that files
  // were checked: had these attempts done a check, further boxes would have followed.
  EXPECT_EQ(nested, 2);
  EXPECT_EQ(rig.BoxTexts(),
            (Lines{std::string(kProgramTexts.size), std::string(kReferenceTexts.size)}));
  // Once the tick is over, the next one runs again.
  rig.boxes.whileOpen = nullptr;
  // The third box shows that a told change becomes the new baseline. The program goes from 1 to 2
  // and is told, while the reference is still at 1 and stays quiet; measured against the first
  // size of 1000, it would have been told again and made four.
  rig.files.At(kProgram).size = 2;
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.boxes.shown.size(), 3u);
}

TEST_F(Ticking, NoTickWhileTheChooserIsOpenAndTheNewFilesAreComparedWithTheChoice) {
  const std::string newProgram = "D:\\New\\Ad-aware.exe";
  platform::FileProps other = test::PlainFile();
  other.size = 77;
  rig.files.Put(newProgram, other);
  // The reference file is looked for in the chosen program's folder, so both must be there before
  // the choice.
  rig.files.Put("D:\\New\\reflist.sig", other);
  // Tries a tick in the middle of the choice, when the old folder is about to be replaced.
  rig.dialog.whileOpen = [&] { rig.Tick(); };
  rig.dialog.Answer(ChooserResult::Ok, newProgram);
  rig.Click(ui::form1::Command4);
  EXPECT_TRUE(rig.boxes.shown.empty());
  EXPECT_TRUE(rig.Timer1.Ticking()) << "still checking";
  // The new files' size of 77 is taken as the baseline, not told as a change from the old files'
  // 1000.
  EXPECT_EQ(rig.state.ProgramBase.SizeKey, "77 Bytes");
  EXPECT_EQ(rig.state.ReferenceBase.SizeKey, "77 Bytes");

  // Changed after the choice, before the next tick: told by it.
  rig.dialog.whileOpen = nullptr;
  rig.files.At(newProgram).attributes |= platform::attr::kReadOnly;
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.BoxTexts(), Lines{S(kProgramTexts.readOnlyAdded)});
}

TEST_F(Ticking, QuietTickLeavesTheTimerAloneAndANewIntervalArmsItOnce) {
  ASSERT_TRUE(rig.Tick());
  EXPECT_TRUE(rig.journal.lines.empty()) << "a timer that fired has restarted on its own";
  rig.window.SetText(ui::form1::scaninterval, "4");
  // Setting the text may journal a line of its own; clearing afterwards leaves the tick's lines
  // alone.
  rig.journal.lines.clear();
  ASSERT_TRUE(rig.Tick());
  // A new period is armed directly, with no disarm before it, because no box had to be shown.
  EXPECT_EQ(rig.journal.lines, Lines{"timer.arm 4000"});
}

TEST_F(Ticking, FailedLookupIsToldOnceAndTheTickGoesOn) {
  rig.files.Fail(kProgram, "Access is denied.");
  rig.files.At(kReference).size = 5;
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.BoxTexts(),
            (Lines{S(kProgramTexts.cannotCheck) + "Access is denied.", S(kReferenceTexts.size)}));
  // The list receives the same texts as the boxes, in the same order.
  EXPECT_EQ(rig.listWindow.items, rig.BoxTexts());
  EXPECT_TRUE(rig.Timer1.Ticking());
  ASSERT_TRUE(rig.Tick());
  // Also shows that the reference's size of 5 was stored when it was told, or it would raise
  // another box now.
  EXPECT_EQ(rig.boxes.shown.size(), 2u) << "no second box while the failure lasts";

  // A deletion made meanwhile surfaces as soon as the folder reads again.
  rig.files.Restore(kProgram);
  rig.files.Remove(kProgram);
  ASSERT_TRUE(rig.Tick());
  // Boxes 0 and 1 came from the first tick, so the deletion is number 2. The earlier failure does
  // not hide it.
  EXPECT_EQ(rig.boxes.shown[2].text, kProgramTexts.deletion);
  EXPECT_EQ(rig.Caption(), text::kStart);
}

// ---- The baselines at the choice ------------------------------------------

// What happens to the files between the chooser's OK and the first tick.
enum class When { BeforeStart, AfterStart };

// A change made to the files after the choice, when it happens relative to Start, and what the
// first tick must say about it.
struct EarlyChange {
  const char* name;
  When when;
  // A plain function pointer, so the lambdas in the table cannot capture anything; what they need
  // comes through the rig.
  void (*change)(test::Rig&);
  std::vector<std::string_view> told;  // by the first tick, in order
  // Set where the change also stops the checking: the stop's box is then expected after the told
  // texts, and the caption back at Start.
  bool stops;
  friend void PrintTo(const EarlyChange& c, std::ostream* os) { *os << c.name; }
};

class BaselineAtTheChoice : public testing::TestWithParam<EarlyChange> {};

TEST_P(BaselineAtTheChoice, EveryChangeAfterTheChoiceIsToldByTheFirstTick) {
  const EarlyChange& c = GetParam();
  Rig rig;
  rig.PutBothFiles();
  rig.LoadWith();
  // Read at once and taken without a word.
  EXPECT_EQ(rig.files.lookups, 2);
  EXPECT_TRUE(rig.boxes.shown.empty());
  EXPECT_FALSE(rig.state.FirstProgramCheck);
  EXPECT_FALSE(rig.state.FirstReferenceCheck);
  EXPECT_EQ(rig.state.ProgramBase, engine::SnapshotOf(test::PlainFile()));
  EXPECT_EQ(rig.state.ReferenceBase, engine::SnapshotOf(test::PlainFile()));

  rig.window.SetText(ui::form1::scaninterval, "600");
  // The change is made on one side of the click or the other. Both must give the same kind of
  // result, because Start does not read new baselines.
  if (c.when == When::BeforeStart) c.change(rig);
  rig.Click(ui::form1::Command2);
  if (c.when == When::AfterStart) c.change(rig);
  ASSERT_TRUE(rig.boxes.shown.empty()) << "nothing is told before the first tick";
  ASSERT_TRUE(rig.Tick());
  std::vector<std::string> told(c.told.begin(), c.told.end());
  if (c.stops) told.push_back(S(text::kStopped));
  EXPECT_EQ(rig.BoxTexts(), told);
  EXPECT_EQ(rig.Caption(), c.stops ? text::kStart : text::kStop);
}

// "nothing" is the control: without a change the first tick must be silent. The rewrite expects
// two texts, size before modified time, since the order of told is compared too.
INSTANTIATE_TEST_SUITE_P(
    Table, BaselineAtTheChoice,
    testing::Values(EarlyChange{"nothing", When::BeforeStart, [](Rig&) {}, {}, false},
                    EarlyChange{"read_only_before_start",
                                When::BeforeStart,
                                [](Rig& r) {
                                  r.files.At(kProgram).attributes |= platform::attr::kReadOnly;
                                },
                                {kProgramTexts.readOnlyAdded},
                                false},
                    EarlyChange{"rewrite_after_start",
                                When::AfterStart,
                                [](Rig& r) {
                                  r.files.At(kReference).size = 2000;
                                  r.files.At(kReference).lastWritten = {2020, 1, 2, 3, 4, 5};
                                },
                                {kReferenceTexts.size, kReferenceTexts.modified},
                                false},
                    EarlyChange{"deleted_before_start",
                                When::BeforeStart,
                                [](Rig& r) { r.files.Remove(kReference); },
                                {kReferenceTexts.deletion},
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read at the choice keeps its baseline pending: the
// failure is told by the first check, and the first reading is the baseline.
TEST(BaselineAtTheChoiceFailed, TheFirstReadingAfterwardsIsTheBaselineAndTheFailureIsToldOnce) {
  for (const bool failsAtTheFirstTick : {true, false}) {
    SCOPED_TRACE(failsAtTheFirstTick ? "still failing at the first tick" : "readable by then");
    Rig rig;
    rig.PutBothFiles();
    // Set before the load, so that the choice itself meets the failure.
    rig.files.Fail(kReference, "Access is denied.");
    rig.LoadWith();
    EXPECT_TRUE(rig.boxes.shown.empty()) << "told by the first check, not at the choice";
    EXPECT_TRUE(rig.state.FirstReferenceCheck);
    EXPECT_FALSE(rig.state.FirstProgramCheck);
    rig.window.SetText(ui::form1::scaninterval, "1");
    rig.Click(ui::form1::Command2);
    rig.files.At(kReference).size = 5;  // not a change: there is no baseline yet
    // Gathers the expected boxes. It stays empty in the pass where the file is readable by the
    // first tick, as the failure is then not told at all.
    Lines told;
    if (failsAtTheFirstTick) {
      ASSERT_TRUE(rig.Tick());
      told.push_back(S(kReferenceTexts.cannotCheck) + "Access is denied.");
      EXPECT_EQ(rig.BoxTexts(), told);
      EXPECT_TRUE(rig.state.FirstReferenceCheck);
    }
    rig.files.Restore(kReference);
    ASSERT_TRUE(rig.Tick());
    // The size went from 1000 to 5 while the file could not be read. With no baseline taken at the
    // choice, 5 is simply stored and no box follows.
    EXPECT_EQ(rig.BoxTexts(), told) << "the first reading is the baseline, not a change";
    EXPECT_FALSE(rig.state.FirstReferenceCheck);
    EXPECT_EQ(rig.state.ReferenceBase.SizeKey, "5 Bytes");
  }
}

// A new choice starts afresh: neither the old file's baseline nor the
// failure it last told carry over to the new file.
TEST(BaselineAtTheChoiceFailed, ANewChoiceForgetsTheOldFilesBaselineAndFailure) {
  Rig rig;
  rig.PutBothFiles();
  rig.files.Fail(kReference, "Access is denied.");
  rig.LoadWith();
  rig.window.SetText(ui::form1::scaninterval, "1");
  rig.Click(ui::form1::Command2);
  ASSERT_TRUE(rig.Tick());
  ASSERT_EQ(rig.boxes.shown.size(), 1u);

  rig.files.Put("D:\\New\\Ad-aware.exe", test::PlainFile());
  // The same reason as for the old file, on purpose: if the last told failure were carried over,
  // this one would look like a repeat and be kept quiet.
  rig.files.Fail("D:\\New\\reflist.sig", "Access is denied.");
  rig.dialog.Answer(ChooserResult::Ok, "D:\\New\\Ad-aware.exe");
  rig.Click(ui::form1::Command4);
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.BoxTexts(), (Lines{S(kReferenceTexts.cannotCheck) + "Access is denied.",
                                   S(kReferenceTexts.cannotCheck) + "Access is denied."}))
      << "the new file's failure is its own";

  // Missing at a new choice: told by the first check, not compared with the
  // file chosen before.
  rig.files.Put("E:\\Other\\reflist.sig", test::PlainFile());
  rig.dialog.Answer(ChooserResult::Ok, "E:\\Other\\Ad-aware.exe");
  rig.Click(ui::form1::Command4);
  EXPECT_TRUE(rig.state.FirstProgramCheck);
  // The old program's snapshot is wiped by the new choice, not merely marked as out of date.
  EXPECT_EQ(rig.state.ProgramBase, engine::FileSnapshot{});
  rig.boxes.shown.clear();
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.BoxTexts(), (Lines{S(kProgramTexts.deletion), S(text::kStopped)}));
}

// A file never read has no baseline to compare with: missing at the choice,
// its first reading, whenever it comes, is the baseline and tells nothing.
TEST(BaselineAtTheChoiceMissing, TheFirstReadingAfterAStopIsTheBaseline) {
  Rig rig;
  // Only the program file exists; the reference is missing from the outset.
  rig.files.Put(kProgram, test::PlainFile());
  rig.LoadWith();
  EXPECT_TRUE(rig.state.FirstReferenceCheck);
  rig.window.SetText(ui::form1::scaninterval, "1");
  rig.Click(ui::form1::Command2);
  ASSERT_TRUE(rig.Tick());
  // A missing file is told as a deletion and stops the checking even though it was not seen
  // before.
  ASSERT_EQ(rig.BoxTexts(), (Lines{S(kReferenceTexts.deletion), S(text::kStopped)}));
  EXPECT_TRUE(rig.state.FirstReferenceCheck) << "nothing was read";

  // Made now, read-only and archived: no box, and the next change is told.
  platform::FileProps made = test::PlainFile();
  made.attributes |= platform::attr::kReadOnly;
  rig.files.Put(kReference, made);
  rig.boxes.shown.clear();
  rig.Click(ui::form1::Command2);
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.BoxTexts(), Lines{});
  EXPECT_FALSE(rig.state.FirstReferenceCheck);
  EXPECT_EQ(rig.state.ReferenceBase, engine::SnapshotOf(made));
  rig.files.At(kReference).size = 7;
  ASSERT_TRUE(rig.Tick());
  // Only the size is told: the read-only attribute was already part of the baseline taken from the
  // file as made.
  EXPECT_EQ(rig.BoxTexts(), Lines{S(kReferenceTexts.size)});
}

TEST_F(Ticking, StopThenStartResumesAgainstTheStoredBaselines) {
  rig.Click(ui::form1::Command2);
  // Changed while the checking is stopped, between the two clicks. The restart must still notice,
  // because stopping keeps the baselines.
  rig.files.At(kProgram).size = 3;
  rig.Click(ui::form1::Command2);
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.BoxTexts(), Lines{std::string(kProgramTexts.size)});
}

// ---- What Windows will not make ------------------------------------------

constexpr const char* kWhy = "Not enough memory resources are available to process this command.";

// One thing the system refuses to create, in two steps: before brings the program to its starting
// point and must not end it, while run sets the refusal and triggers it under RunToTheEnd. The
// field what is the first half of the box's text, with the system's reason following it.
struct Refused {
  const char* name;
  void (*before)(Rig&);  // the program as the user left it
  void (*run)(Rig&);     // makes the fake refuse, then acts
  std::string_view what;
};

// Takes a rig to a running check with one tick done. Both files should be in place first, or that
// tick would find a deletion and stop the checking.
void StartChecking(Rig& rig) {
  rig.LoadWith();
  rig.window.SetText(ui::form1::scaninterval, "1");
  rig.Click(ui::form1::Command2);
  ASSERT_TRUE(rig.Tick());  // the baselines
}

// Stands in for cases that need no preparation, so that the function pointer can be called without
// a null check.
void Nothing(Rig&) {}

// Where the program would run blind or vanish, it says why in one box and
// ends as by its close box: no icon left behind, nothing armed.
TEST(Refused, AWindowOrTimerWindowsWillNotMakeIsToldThenTheProgramEnds) {
  const Refused cases[] = {
      {"main window", Nothing,
       [](Rig& rig) {
         rig.window.refuse = kWhy;
         rig.LoadWith();
       },
       text::kWindowRefused},
      {"event list, by its button", [](Rig& rig) { rig.LoadWith(); },
       [](Rig& rig) {
         rig.listWindow.refuse = kWhy;
         rig.Click(ui::form1::Command3);
       },
       text::kListRefused},
      {"event list, for an alert", StartChecking,
       [](Rig& rig) {
         rig.listWindow.refuse = kWhy;
         // The size change is what calls for an alert, and with it the list that the system then
         // refuses to make.
         rig.files.At(kProgram).size = 1;
         rig.Tick();
       },
       text::kListRefused},
      {"timer, at Start", Nothing,
       [](Rig& rig) {
         rig.timer.refuse = kWhy;
         StartChecking(rig);
       },
       text::kTimerRefused},
      {"timer, set again after a box", StartChecking,
       [](Rig& rig) {
         rig.timer.refuse = kWhy;
         // The disclaimer's box pauses the timer while it is open, so the refusal strikes when the
         // timer is armed again afterwards.
         rig.Click(ui::form1::Label2);
       },
       text::kTimerRefused},
      {"settle timer, at a change, from the tray",
       [](Rig& rig) {
         StartChecking(rig);
         rig.Click(ui::form1::Command1);
         // The icon has to be there beforehand, or finding none at the end would prove nothing.
         ASSERT_TRUE(rig.tray.iconPresent);
       },
       [](Rig& rig) {
         rig.timer.refuseSettle = kWhy;
         rig.Change();
       },
       text::kTimerRefused},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.PutBothFiles();
    // Run outside RunToTheEnd, so that an end of the program is expected from c.run alone.
    c.before(rig);
    const test::Ended ended = RunToTheEnd(rig, c.run);
    ASSERT_TRUE(ended.ended);
    ASSERT_FALSE(ended.boxes.empty());
    const std::string told = S(c.what) + kWhy;
    // Exactly one such box: the steps of closing down must not meet the refusal and tell it a
    // second time.
    EXPECT_EQ(std::count(ended.journal.begin(), ended.journal.end(),
                         BoxLine("error", platform::kAppTitle, told)),
              1);
    // Other boxes may come earlier, such as the disclaimer, but the refusal must be the last thing
    // told.
    EXPECT_EQ(ended.boxes.back().text, told);
    EXPECT_EQ(ended.journal.back(), "process.end");
    EXPECT_FALSE(ended.iconPresent);
    EXPECT_FALSE(ended.timerArmed);
    EXPECT_FALSE(ended.settleArmed);
  }
}

// A window Windows will not make is told before anything is asked of it.
TEST(Refused, TheMainWindowRefusedEndsBeforeTheChooser) {
  Rig rig;
  rig.window.refuse = kWhy;
  const test::Ended ended = RunToTheEnd(rig, [](Rig& r) { r.LoadWith(); });
  EXPECT_TRUE(ended.ended);
  // The whole journal is compared, so a chooser or window line would fail the test. There is no
  // "list.unload" because the event list was not loaded yet.
  EXPECT_EQ(ended.journal,
            (Lines{BoxLine("error", platform::kAppTitle, S(text::kWindowRefused) + kWhy),
                   "tray.delete", "process.end"}));
}

}  // namespace

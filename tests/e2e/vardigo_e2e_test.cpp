// Vardigo.exe end to end: a person at the main window, the shell at the
// notification area, and real files changing underneath.
#include <gtest/gtest.h>

#include <cwctype>

#include "driver.h"
#include "tests/win32/permissions.h"

namespace e2e {
namespace {

using Lines = std::vector<std::wstring>;

// Longer than two one-second intervals.
constexpr Ms kQuiet = 2500ms;

class VardigoTest : public testing::Test {
 protected:
  void ChooseProgram(const FixtureFolder& files) {
    app_.Choose(files.Program());
    app_.WaitForText(form1::Location, files.Folder());
  }

  void StartCheckingEverySecond() { StartChecking(L"1"); }
  void StartChecking(const std::wstring& interval) {
    app_.SetText(form1::scaninterval, interval);
    app_.Click(form1::Command2);
    app_.WaitForText(form1::Command2, text::kStop);
  }

  // Started and checking against the baselines taken at the choice. Proven
  // by a probe: the read-only tag flipped is told at once, even before the
  // first timer tick, then put back and the list cleared.
  void CheckingWithBaselines(const FixtureFolder& files, const std::wstring& interval = L"1") {
    ChooseProgram(files);
    StartChecking(interval);
    TakeBaselines(files);
  }
  void TakeBaselines(const FixtureFolder& files) {
    SetReadOnly(files.Program(), true);
    if (!app_.BoxWithin(kQuiet)) Fail(L"the probe's change was not told");
    EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.readOnlyAdded);
    SetReadOnly(files.Program(), false);
    EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.readOnlyRemoved);
    WaitUntil([&] { return app_.EventLines().size() == 2 && app_.Boxes().empty(); }, kWindowWait,
              L"the probe's lines did not reach the event list");
    app_.ClickEvents(form2::Command2);
    app_.WaitForEventLines({});
  }
  void CheckingWithBaselines() { CheckingWithBaselines(files_); }

  void WaitForEventsVisible(bool visible) {
    WaitUntil([&] { return IsVisible(app_.Events()) == visible; }, kWindowWait,
              visible ? L"the event list did not show" : L"the event list did not hide");
  }

  FixtureFolder files_{1000, 200};
  // A second install for Change Location, its files of other sizes.
  FixtureFolder otherFiles_{1500, 450};
  Vardigo app_;
};

class StartUp : public VardigoTest {};
class MainWindow : public VardigoTest {};
class Checking : public VardigoTest {};
class EventList : public VardigoTest {};
class Tray : public VardigoTest {};

TEST_F(StartUp, ShowsTheMainWindowAndTheChooserAndEndsWhenCancelled) {
  EXPECT_EQ(app_.ChooserFileName(), text::kChooserFileName);
  // Shown before the chooser opens, not after it closes.
  EXPECT_TRUE(IsVisible(app_.Main()));
  EXPECT_EQ(TextOf(app_.Main()), text::kAppTitle);
  EXPECT_EQ(app_.Text(form1::Location), L"");
  EXPECT_EQ(app_.Text(form1::scaninterval), text::kInterval);

  app_.CancelChooser();
  EXPECT_EQ(app_.AnswerBox(text::kAppTitle), text::kCancelled);
  EXPECT_TRUE(app_.Exited(10s)) << "Vardigo still runs 10 s after the cancel box";
}

TEST_F(MainWindow, ShowsTheChosenFolderAndItsCaptions) {
  ChooseProgram(files_);

  EXPECT_EQ(TextOf(app_.Main()), text::kAppTitle);
  EXPECT_EQ(app_.Text(form1::Location), files_.Folder());
  EXPECT_EQ(app_.Text(form1::Command4), text::kChangeLocation);
  EXPECT_EQ(app_.Text(form1::Label1), text::kIntervalLabel);
  EXPECT_EQ(app_.Text(form1::scaninterval), text::kInterval);
  EXPECT_EQ(app_.Text(form1::Label2), text::kDisclaimerLink);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStart);
  EXPECT_EQ(app_.Text(form1::Command3), text::kListOfEvents);
  EXPECT_EQ(app_.Text(form1::Command1), text::kMinimize);
}

TEST_F(MainWindow, DisclaimerShowsItsBox) {
  ChooseProgram(files_);

  app_.ClickLabel(form1::Label2);
  EXPECT_EQ(app_.AnswerBox(text::kDisclaimerTitle), text::kDisclaimer);
}

TEST_F(MainWindow, StartRefusesAnIntervalThatIsNoNumberOrBelowOneSecond) {
  ChooseProgram(files_);

  app_.SetText(form1::scaninterval, L"abc");
  app_.Click(form1::Command2);
  EXPECT_EQ(app_.AnswerBox(text::kAppTitle), text::kNotANumber);
  app_.Sync();
  EXPECT_EQ(app_.Text(form1::Command2), text::kStart);

  app_.SetText(form1::scaninterval, L"0");
  app_.Click(form1::Command2);
  EXPECT_EQ(app_.AnswerBox(text::kAppTitle), text::kTooSmall);
  app_.Sync();
  EXPECT_EQ(app_.Text(form1::Command2), text::kStart);

  // The refusals leave Start working.
  StartCheckingEverySecond();
}

TEST_F(Checking, ReportsEachChangeInOrderOneBoxAtATime) {
  CheckingWithBaselines();

  // New size and times in one step: the three boxes come from one tick. Under
  // Wine the creation time follows the last-write time; the replacement also
  // stamps it, so the creation box is due on Windows too.
  ReplaceWith(files_.Reference(), 300, kChangedStamp);
  Box size = app_.WaitForBox(text::kAttackTitle);
  EXPECT_EQ(size.text, text::kReference.size);
  EXPECT_EQ(app_.EventLines(), Lines{}) << "listed before its box was answered";
  app_.Answer(size);

  Box creation = app_.WaitForBox(text::kAttackTitle);
  EXPECT_EQ(creation.text, text::kReference.creation);
  EXPECT_EQ(app_.EventLines(), Lines{text::kReference.size});
  app_.Answer(creation);

  Box modified = app_.WaitForBox(text::kAttackTitle);
  EXPECT_EQ(modified.text, text::kReference.modified);
  EXPECT_EQ(app_.EventLines(), (Lines{text::kReference.size, text::kReference.creation}));
  app_.Answer(modified);
  app_.WaitForEventLines(
      {text::kReference.size, text::kReference.creation, text::kReference.modified});

  // A change made while a box waits raises nothing until the box is answered.
  SetReadOnly(files_.Program(), true);
  Box added = app_.WaitForBox(text::kAttackTitle);
  EXPECT_EQ(added.text, text::kProgram.readOnlyAdded);
  SetReadOnly(files_.Program(), false);
  app_.ExpectBoxCountFor(1, kQuiet);
  app_.Answer(added);

  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.readOnlyRemoved);
  app_.WaitForEventLines({text::kReference.size, text::kReference.creation,
                          text::kReference.modified, text::kProgram.readOnlyAdded,
                          text::kProgram.readOnlyRemoved});

  // Each change is reported once.
  app_.ExpectNoBoxFor(kQuiet);
  EXPECT_FALSE(IsWindowVisible(app_.Events())) << "alerts alone must not show the event list";
}

TEST_F(EventList, StopShowsItClearEmptiesItCloseKeepsItAndItsCloseBoxDiscardsIt) {
  CheckingWithBaselines();
  SetReadOnly(files_.Program(), true);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.readOnlyAdded);
  app_.WaitForEventLines({text::kProgram.readOnlyAdded});

  app_.Click(form1::Command2);
  app_.WaitForText(form1::Command2, text::kStart);
  WaitForEventsVisible(true);
  EXPECT_EQ(TextOf(app_.Events()), text::kEventsTitle);
  EXPECT_EQ(TextOf(app_.EventsControl(form2::Label1)), text::kEventsLabel);
  EXPECT_EQ(TextOf(app_.EventsControl(form2::Command2)), text::kClearEvents);
  EXPECT_EQ(TextOf(app_.EventsControl(form2::Command1)), text::kClose);
  EXPECT_EQ(app_.EventLines(), Lines{text::kProgram.readOnlyAdded});

  app_.ClickEvents(form2::Command2);
  app_.WaitForEventLines({});

  // The baseline survives Stop, so clearing the tag is news to the next tick.
  SetReadOnly(files_.Program(), false);
  app_.Click(form1::Command2);
  app_.WaitForText(form1::Command2, text::kStop);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.readOnlyRemoved);
  app_.WaitForEventLines({text::kProgram.readOnlyRemoved});

  HWND events = app_.Events();
  app_.ClickEvents(form2::Command1);
  WaitForEventsVisible(false);
  EXPECT_TRUE(IsWindow(events)) << "Close must hide the event list, not destroy it";
  app_.Click(form1::Command3);
  WaitForEventsVisible(true);
  EXPECT_EQ(app_.EventLines(), Lines{text::kProgram.readOnlyRemoved});

  PostMessageW(app_.Events(), WM_CLOSE, 0, 0);
  WaitUntil([&] { return app_.Events() == nullptr; }, kWindowWait,
            L"the event list window was not destroyed by its close box");
  app_.Click(form1::Command3);
  WaitForEventsVisible(true);
  EXPECT_EQ(app_.EventLines(), Lines{});
}

TEST_F(Checking, ADeletionStopsCheckingAndALaterStartDoesNotStopForIt) {
  CheckingWithBaselines();
  // From the notification area, so the stop has to bring the window back.
  app_.Click(form1::Command1);
  app_.WaitForMainVisible(false);

  Remove(files_.Reference());
  Box deleted = app_.WaitForBox(text::kDeletionTitle);
  EXPECT_EQ(deleted.text, text::kReference.deletion);
  app_.Answer(deleted);

  Box stopped = app_.WaitForBox(text::kStoppedTitle);
  EXPECT_EQ(stopped.text, text::kStopped);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStart);
  EXPECT_TRUE(IsVisible(app_.Events()));
  EXPECT_EQ(app_.EventLines(), Lines{text::kReference.deletion});
  EXPECT_TRUE(IsVisible(app_.Main()));
  app_.Answer(stopped);
  // Stopped: the missing file raises nothing more.
  app_.ExpectNoBoxFor(kQuiet);

  // Back as it was: same size and times, so there is nothing to report.
  MakeFile(files_.Reference(), 200, kOriginalStamp);
  app_.Click(form1::Command2);
  app_.WaitForText(form1::Command2, text::kStop);
  app_.ExpectNoBoxFor(kQuiet);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStop);
}

TEST_F(Tray, OnlyButtonUpsAndDoubleClickBringTheWindowBack) {
  ChooseProgram(files_);
  app_.Click(form1::Command1);
  app_.WaitForMainVisible(false);

  for (int mouse : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    SCOPED_TRACE(testing::Message() << "mouse message " << mouse);
    app_.TrayCallback(mouse);
    app_.Sync();
    EXPECT_FALSE(IsWindowVisible(app_.Main()));
  }

  for (int mouse : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP}) {
    SCOPED_TRACE(testing::Message() << "mouse message " << mouse);
    app_.TrayCallback(mouse);
    app_.WaitForMainVisible(true);
    EXPECT_FALSE(IsIconic(app_.Main())) << "shown but still minimized";
    app_.Click(form1::Command1);
    app_.WaitForMainVisible(false);
  }
}

TEST_F(Checking, ChangeLocationWatchesTheNewFilesFromFreshBaselines) {
  CheckingWithBaselines();

  app_.Click(form1::Command4);
  ChooseProgram(otherFiles_);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStop);

  // Other sizes than the old baselines, and the old folder changes too:
  // neither may be reported.
  ReplaceWith(files_.Reference(), 333, kChangedStamp);
  app_.ExpectNoBoxFor(kQuiet);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStop);

  ReplaceWith(otherFiles_.Reference(), 999, kChangedStamp);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.size);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.creation);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.modified);
}

TEST_F(MainWindow, CloseBoxEndsTheProgram) {
  ChooseProgram(files_);
  StartCheckingEverySecond();
  app_.Click(form1::Command3);
  WaitForEventsVisible(true);

  app_.PostToMain(WM_CLOSE, 0, 0);
  EXPECT_TRUE(app_.Exited(10s)) << "Vardigo still runs 10 s after its close box";
}

// Names outside the ANSI code page are watched in full, not only for deletion.
class AnyName : public VardigoTest, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(AnyName, EveryChangeIsReported) {
  FixtureFolder files(1000, 200, GetParam());
  CheckingWithBaselines(files);

  ReplaceWith(files.Reference(), 300, kChangedStamp);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.size);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.creation);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.modified);
  SetReadOnly(files.Program(), true);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.readOnlyAdded);
  app_.WaitForEventLines({text::kReference.size, text::kReference.creation,
                          text::kReference.modified, text::kProgram.readOnlyAdded});
  SetReadOnly(files.Program(), false);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.readOnlyRemoved);
}

INSTANTIATE_TEST_SUITE_P(Folders, AnyName,
                         testing::Values(L"\x0417\x0430\x0449\x0438\x0442\x0430-",  // Cyrillic
                                         L"\x4FDD\x62A4-"),                         // CJK
                         [](const auto& info) { return info.index == 0 ? "Cyrillic" : "CJK"; });

// A folder that cannot be read is told once per file, and whatever changed
// meanwhile is reported once it reads again.
TEST_F(Checking, AnUnreadableFolderIsToldOnceThenChangesMadeMeanwhileAreReported) {
  if (!UnderWine()) GTEST_SKIP() << "needs Wine: a Linux chmod makes the folder unreadable";
  if (const std::string why = permissions::WhyTheyDoNotHold(); !why.empty()) GTEST_SKIP() << why;
  CheckingWithBaselines();
  // Without read permission the folder cannot be listed, but its files can
  // still be changed by name.
  RunOnUnixName(L"/bin/chmod 300", files_.Folder());
  struct Restore {
    const FixtureFolder& files;
    ~Restore() { RunOnUnixName(L"/bin/chmod 755", files.Folder()); }
  } restore{files_};

  const std::wstring denied = SystemText(ERROR_ACCESS_DENIED);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.cannotCheck + denied);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.cannotCheck + denied);
  SetReadOnly(files_.Program(), true);
  MakeFile(files_.Reference(), 300, kChangedStamp);
  app_.ExpectNoBoxFor(kQuiet);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStop);

  RunOnUnixName(L"/bin/chmod 755", files_.Folder());
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kProgram.readOnlyAdded);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.size);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.creation);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.modified);
  app_.WaitForEventLines({text::kProgram.cannotCheck + denied,
                          text::kReference.cannotCheck + denied, text::kProgram.readOnlyAdded,
                          text::kReference.size, text::kReference.creation,
                          text::kReference.modified});
  app_.ExpectNoBoxFor(kQuiet);
}

// At an interval of 30 s only the folder's change notification can tell a
// change within the few seconds each wait here allows.
class Notified : public VardigoTest {
 protected:
  void SetUp() override { CheckingWithBaselines(files_, L"30"); }
};

TEST_F(Notified, AChangeIsToldLongBeforeTheTimerCouldTellIt) {
  ReplaceWith(files_.Reference(), 333, kChangedStamp);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.size);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.creation);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.modified);
  app_.WaitForEventLines(
      {text::kReference.size, text::kReference.creation, text::kReference.modified});
  app_.ExpectNoBoxFor(kQuiet);
}

TEST_F(Notified, AReadOnlyFlagSetAndClearedAfter200MsIsToldTwice) {
  SetReadOnly(files_.Program(), true);
  Sleep(200);
  SetReadOnly(files_.Program(), false);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kProgram.readOnlyAdded);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kProgram.readOnlyRemoved);
  app_.WaitForEventLines({text::kProgram.readOnlyAdded, text::kProgram.readOnlyRemoved});
  app_.ExpectNoBoxFor(kQuiet);
}

TEST_F(Notified, ADeletionStopsAtOnce) {
  Remove(files_.Reference());
  EXPECT_EQ(app_.AnswerBox(text::kDeletionTitle, 5s), text::kReference.deletion);
  EXPECT_EQ(app_.AnswerBox(text::kStoppedTitle), text::kStopped);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStart);
  app_.ExpectNoBoxFor(kQuiet);
}

TEST_F(Notified, ChangeLocationTellsChangesInTheNewFolderOnly) {
  app_.Click(form1::Command4);
  ChooseProgram(otherFiles_);
  TakeBaselines(otherFiles_);

  ReplaceWith(files_.Reference(), 333, kChangedStamp);
  app_.ExpectNoBoxFor(kQuiet);
  ReplaceWith(otherFiles_.Reference(), 333, kChangedStamp);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.size);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.creation);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.modified);
}

// The file watched chosen again at Change Location, as a user does to go on
// watching (letter case aside): what changed while the chooser was open is
// told at once after the choice, at 30 s by the notification alone.
TEST_F(Notified, TheSameFileChosenAgainTellsAChangeMadeWhileTheChooserWasOpen) {
  app_.Click(form1::Command4);
  app_.WaitForChooser();
  ReplaceWith(files_.Reference(), 333, kChangedStamp);
  std::wstring program = files_.Program();
  for (std::size_t i = files_.Folder().size(); i < program.size(); ++i) {
    program[i] = static_cast<wchar_t>(std::towupper(program[i]));
  }
  app_.Choose(program);
  app_.WaitForText(form1::Location, files_.Folder());
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.size);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.creation);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.modified);
  app_.ExpectNoBoxFor(kQuiet);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStop);
}

TEST_F(Notified, AStopPostedWhileABoxWaitsEndsChecking) {
  SetReadOnly(files_.Program(), true);
  Box added = app_.WaitForBox(text::kAttackTitle, 5s);
  // The window is disabled under the box; another program can still post
  // the button's command.
  app_.PostToMain(WM_COMMAND, MAKEWPARAM(form1::Command2, BN_CLICKED),
                  reinterpret_cast<LPARAM>(app_.Control(form1::Command2)));
  app_.WaitForText(form1::Command2, text::kStart);
  app_.Answer(added);
  SetReadOnly(files_.Program(), false);
  app_.ExpectNoBoxFor(kQuiet);
  EXPECT_EQ(app_.Text(form1::Command2), text::kStart);
}

// The baselines are the entries at the choice: the first check compares.
class FirstCheck : public VardigoTest {};

// At 30 s and at 600 s: the change brings the first check forward, and that
// check tells it.
class FirstChange : public VardigoTest, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(FirstChange, A1500MsAfterStartIsTold) {
  ChooseProgram(files_);
  StartChecking(GetParam());
  Sleep(1500);
  SetReadOnly(files_.Program(), true);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kProgram.readOnlyAdded);
  app_.WaitForEventLines({text::kProgram.readOnlyAdded});
}

INSTANTIATE_TEST_SUITE_P(Intervals, FirstChange, testing::Values(L"30", L"600"),
                         [](const auto& info) { return info.index == 0 ? "At30s" : "At600s"; });

TEST_F(FirstCheck, AChangeBetweenTheChoiceAndStartIsToldByTheFirstCheckAt30S) {
  ChooseProgram(files_);
  SetReadOnly(files_.Program(), true);
  app_.ExpectNoBoxFor(kQuiet);
  StartChecking(L"30");
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 40s), text::kProgram.readOnlyAdded);
  app_.WaitForEventLines({text::kProgram.readOnlyAdded});
}

// A file missing at the choice has no baseline: once it comes, its first
// reading is the baseline, told by no box, and only changes after it are.
TEST_F(FirstCheck, AFileMissingAtTheChoiceIsReadWhenItComesAndOnlyLaterChangesAreTold) {
  Remove(files_.Reference());
  ChooseProgram(files_);
  StartCheckingEverySecond();
  EXPECT_EQ(app_.AnswerBox(text::kDeletionTitle), text::kReference.deletion);
  EXPECT_EQ(app_.AnswerBox(text::kStoppedTitle), text::kStopped);
  app_.WaitForText(form1::Command2, text::kStart);

  MakeFile(files_.Reference(), 300, kChangedStamp);
  SetReadOnly(files_.Reference(), true);
  StartCheckingEverySecond();
  app_.ExpectNoBoxFor(kQuiet);
  SetReadOnly(files_.Reference(), false);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle), text::kReference.readOnlyRemoved);
  app_.ExpectNoBoxFor(kQuiet);
}

TEST_F(FirstCheck, AfterChangeLocationAChangeInTheNewFolderIsTold) {
  ChooseProgram(files_);
  StartChecking(L"30");
  app_.Click(form1::Command4);
  ChooseProgram(otherFiles_);
  SetReadOnly(otherFiles_.Program(), true);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kProgram.readOnlyAdded);
  app_.ExpectNoBoxFor(kQuiet);
}

// The path above the files is watched: at 30 s only a notification can tell
// these within the waits here.
class PathAbove : public Notified {
 protected:
  static std::wstring Bare(const std::wstring& folder) {
    return folder.substr(0, folder.size() - 1);
  }
  static void Move(const std::wstring& from, const std::wstring& to) {
    if (!MoveFileW(from.c_str(), to.c_str())) {
      Fail(L"cannot move " + from + L" to " + to + L": " + SystemText(GetLastError()));
    }
  }
};

TEST_F(PathAbove, TheFolderRenamedAwayFor300MsAndBackIsToldEachTime) {
  const std::wstring folder = Bare(files_.Folder());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    Move(folder, folder + L".away");
    Sleep(300);
    Move(folder + L".away", folder);
    EXPECT_EQ(app_.AnswerBox(text::kDeletionTitle, 5s), text::kProgram.deletion);
    EXPECT_EQ(app_.AnswerBox(text::kStoppedTitle), text::kStopped);
    app_.WaitForText(form1::Command2, text::kStart);
    // Back as it was: a new Start finds nothing to tell.
    StartChecking(L"30");
    app_.ExpectNoBoxFor(kQuiet);
  }
}

TEST_F(PathAbove, ASwappedInFolderIsToldAndThenWatched) {
  const std::wstring folder = Bare(files_.Folder());
  const std::wstring other = Bare(otherFiles_.Folder());
  Move(folder, folder + L".old");
  Move(other, folder);
  struct Restore {
    std::wstring folder, other;
    ~Restore() {
      MoveFileW(folder.c_str(), other.c_str());
      MoveFileW((folder + L".old").c_str(), folder.c_str());
    }
  } restore{folder, other};

  // The other install's files are of other sizes, stamped alike.
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kProgram.size);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kReference.size);
  app_.ExpectNoBoxFor(kQuiet);

  // The folder moved away changes: not watched. The swapped-in one: told.
  SetReadOnly(folder + L".old\\Ad-aware.exe", true);
  app_.ExpectNoBoxFor(kQuiet);
  SetReadOnly(files_.Program(), true);
  EXPECT_EQ(app_.AnswerBox(text::kAttackTitle, 5s), text::kProgram.readOnlyAdded);
  SetReadOnly(folder + L".old\\Ad-aware.exe", false);
}

}  // namespace
}  // namespace e2e

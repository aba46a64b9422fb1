// A change in the watched folder brings the tick forward; everything the
// user sees stays as a timer tick would show it.
#include <gtest/gtest.h>

#include "engine/file_check.h"
#include "rig.h"

namespace {

using namespace vardigo;
using platform::ChooserResult;
using test::kProgram;
using test::kReference;
using test::Rig;
using Lines = std::vector<std::string>;

// The expected texts come from the engine's own tables, so these tests pin which text appears and
// in what order, not its wording.
const auto& kProgramTexts = engine::TextsFor(engine::WatchedFile::Program);
const auto& kReferenceTexts = engine::TextsFor(engine::WatchedFile::Reference);

// The watched folder is compared as an exact string, so the trailing backslash is part of the
// expected value.
const std::string kFolder = "C:\\AW\\";

// Checking at an interval of 30 s, the baselines taken.
class FolderChange : public testing::Test {
 protected:
  // The files must exist before LoadWith, because the baselines are read at the choice. The tick
  // then finds nothing different, which leaves a started, quiet ticker; a failed assertion here
  // keeps the test body from running.
  void SetUp() override {
    rig.PutBothFiles();
    rig.LoadWith();
    rig.window.SetText(ui::form1::scaninterval, "30");
    rig.Click(ui::form1::Command2);
    ASSERT_TRUE(rig.Tick());
    ASSERT_TRUE(rig.boxes.shown.empty());
    rig.journal.lines.clear();
    // The load and the first tick have already looked files up, so the count restarts at 0 and one
    // complete tick adds 2.
    rig.files.lookups = 0;
  }
  Rig rig;
};

TEST_F(FolderChange, BringsTheTickForwardAndThePeriodCountsFromItsEnd) {
  EXPECT_EQ(rig.folderWatch.folder, kFolder);
  EXPECT_TRUE(rig.folderWatch.listening);

  rig.files.At(kReference).size = 2000;
  rig.Change();
  EXPECT_EQ(rig.BoxTexts(), Lines{std::string(kReferenceTexts.size)});
  EXPECT_EQ(rig.files.lookups, 2) << "one tick: program file, then reference file";
  EXPECT_EQ(rig.listWindow.items, rig.BoxTexts());
  // The arm is the last journal line, after the box and the list entry, so time spent answering
  // the box does not shorten the next period: 30 s gives 30000 ms.
  EXPECT_EQ(rig.journal.lines.back(), "timer.arm 30000");
  EXPECT_TRUE(rig.folderWatch.listening) << "listening again once the tick is over";
  EXPECT_EQ(rig.Caption(), ui::text::kStop);

  rig.journal.lines.clear();
  // The size of 2000 just told is now the baseline, so this second tick finds no difference and
  // still restarts the period.
  rig.Change();
  EXPECT_EQ(rig.boxes.shown.size(), 1u) << "nothing new to tell";
  EXPECT_EQ(rig.journal.lines, Lines{"timer.arm 30000"});
}

// The change that brings the first check forward is told by it: the
// baselines were taken at the choice.
TEST(FolderChangeFirst, AChangeBeforeTheFirstTimerTickIsTold) {
  Rig rig;
  rig.PutBothFiles();
  rig.LoadWith();
  rig.window.SetText(ui::form1::scaninterval, "600");
  rig.Click(ui::form1::Command2);
  rig.files.At(kProgram).attributes |= platform::attr::kReadOnly;
  rig.Change();
  EXPECT_EQ(rig.BoxTexts(), Lines{std::string(kProgramTexts.readOnlyAdded)});
  EXPECT_EQ(rig.state.ProgramBase.SizeKey, "1000 Bytes");
  EXPECT_EQ(rig.journal.lines.back(), "timer.arm 600000");
}

TEST_F(FolderChange, ABurstIsOneCheckInTheFixedOrder) {
  auto& program = rig.files.At(kProgram);
  program.size = 1;
  rig.folderWatch.Change(kFolder);
  rig.folderWatch.Deliver(rig.Timer1);
  ASSERT_TRUE(rig.timer.settleArmed);
  EXPECT_LE(rig.timer.settleMs, 100u);

  // The installer goes on: new times, then the read-only flag, each before
  // the folder has been quiet for the settle time.
  program.lastWritten = {2021, 6, 1, 12, 0, 0};
  rig.folderWatch.Change(kFolder);
  rig.timer.nowMs += rig.timer.settleMs;
  rig.timer.settleArmed = false;
  rig.Timer1.SettleElapsed();
  ASSERT_TRUE(rig.timer.settleArmed) << "not quiet yet";
  EXPECT_EQ(rig.files.lookups, 0);

  program.attributes |= platform::attr::kReadOnly;
  rig.folderWatch.Change(kFolder);
  rig.RunLoop();
  EXPECT_EQ(rig.files.lookups, 2);
  EXPECT_EQ(rig.BoxTexts(),
            (Lines{std::string(kProgramTexts.size), std::string(kProgramTexts.modified),
                   std::string(kProgramTexts.readOnlyAdded)}));
}

TEST_F(FolderChange, AFolderThatNeverRestsIsCheckedAtMostOncePerSettleCap) {
  // Another file beside the watched ones changes before every settle timer.
  int ticks = 0;
  std::int64_t lastTick = rig.timer.nowMs;
  std::int64_t longestWait = 0;
  for (int fired = 0; fired < 200; ++fired) {
    const int before = rig.files.lookups;
    // A change is delivered only while the watch listens; otherwise the one below is left for
    // SettleElapsed to find.
    if (rig.folderWatch.listening) {
      rig.folderWatch.Change(kFolder);
      rig.folderWatch.Deliver(rig.Timer1);
    }
    rig.folderWatch.Change(kFolder);  // and again while the tick settles
    ASSERT_TRUE(rig.timer.settleArmed);
    rig.timer.nowMs += rig.timer.settleMs;
    rig.timer.settleArmed = false;
    rig.Timer1.SettleElapsed();
    // More lookups mean that this firing ended in a tick instead of another wait; its distance
    // from the previous tick is measured on the fake clock.
    if (rig.files.lookups > before) {
      ++ticks;
      longestWait = std::max(longestWait, rig.timer.nowMs - lastTick);
      lastTick = rig.timer.nowMs;
    }
  }
  EXPECT_GT(ticks, 0) << "a busy folder still gets checked";
  EXPECT_LE(longestWait, engine::Ticker::kMaxSettleMs);
  // Were the cap 1000 ms and the clock at 5000, five ticks would pass and six would fail.
  EXPECT_LE(ticks * engine::Ticker::kMaxSettleMs, rig.timer.nowMs)
      << "no more than one tick per settle cap";
  EXPECT_TRUE(rig.boxes.shown.empty());
}

TEST_F(FolderChange, NoTickWhileABoxWaitsThenExactlyOne) {
  rig.files.At(kReference).size = 2000;
  int nestedTicks = 0;
  rig.boxes.whileOpen = [&](const fake::Box&) {
    if (rig.boxes.shown.size() > 1) return;
    const int before = rig.files.lookups;
    rig.files.At(kProgram).attributes |= platform::attr::kReadOnly;
    rig.Change();
    rig.Change();
    nestedTicks += rig.files.lookups - before;
  };
  rig.Change();
  EXPECT_EQ(nestedTicks, 0);
  EXPECT_EQ(rig.files.lookups, 4) << "the tick, then one more for what changed meanwhile";
  EXPECT_EQ(rig.BoxTexts(),
            (Lines{std::string(kReferenceTexts.size), std::string(kProgramTexts.readOnlyAdded)}));
}

TEST_F(FolderChange, AChangeWhileTheDisclaimerWaitsIsCheckedOnceItIsAnswered) {
  rig.boxes.whileOpen = [&](const fake::Box& box) {
    if (box.title != "Disclaimer") return;
    rig.files.At(kProgram).size = 9;
    rig.Change();
    EXPECT_EQ(rig.files.lookups, 0) << "no tick under the box";
    EXPECT_FALSE(rig.timer.armed) << "nothing wakes the program while a box waits";
  };
  rig.Click(ui::form1::Label2);
  EXPECT_EQ(rig.files.lookups, 0);
  rig.RunLoop();
  EXPECT_EQ(rig.files.lookups, 2);
  EXPECT_EQ(rig.BoxTexts(),
            (Lines{std::string(ui::text::kDisclaimer), std::string(kProgramTexts.size)}));
  EXPECT_TRUE(rig.timer.armed);
}

// What may open while a change settles: each a wait but the event list, which
// opens modeless. The change is told as soon as it is over, not by the timer,
// which at 30 s is far off.
struct OpenedWhileSettling {
  const char* name;
  void (*open)(Rig&);
  int waits;  // the modal waits it holds
  friend void PrintTo(const OpenedWhileSettling& c, std::ostream* os) { *os << c.name; }
};

class SettleCutShort : public FolderChange,
                       public testing::WithParamInterface<OpenedWhileSettling> {};

TEST_P(SettleCutShort, TheChangeIsToldAsSoonAsItCloses) {
  rig.files.At(kReference).size = 2000;
  rig.folderWatch.Change(kFolder);
  rig.folderWatch.Deliver(rig.Timer1);
  ASSERT_TRUE(rig.timer.settleArmed) << "the change settles";
  int waits = 0;
  const auto underTheWait = [&] {
    ++waits;
    EXPECT_EQ(rig.files.lookups, 0) << "no tick under a wait";
    EXPECT_FALSE(rig.timer.settleArmed) << "nothing wakes the program while it waits";
  };
  rig.boxes.whileOpen = [&](const fake::Box&) { underTheWait(); };
  rig.dialog.whileOpen = underTheWait;
  GetParam().open(rig);
  rig.boxes.whileOpen = nullptr;
  rig.dialog.whileOpen = nullptr;
  rig.journal.lines.clear();
  Lines told = rig.BoxTexts();  // the Disclaimer's, if any
  told.emplace_back(kReferenceTexts.size);
  rig.RunLoop();  // the message loop once the wait is over; no timer tick
  EXPECT_EQ(rig.files.lookups, 2);
  EXPECT_EQ(rig.BoxTexts(), told);
  EXPECT_EQ(rig.journal.lines.back(), "timer.arm 30000") << "the period counts from the tick";
  EXPECT_EQ(waits, GetParam().waits);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, SettleCutShort,
    testing::Values(
        OpenedWhileSettling{"TheDisclaimerBox", [](Rig& r) { r.Click(ui::form1::Label2); }, 1},
        OpenedWhileSettling{"TheChooserAtChangeLocation",
                            [](Rig& r) {
                              // The same file again: what the watch knows still counts.
                              r.dialog.Answer(ChooserResult::Ok, kProgram);
                              r.Click(ui::form1::Command4);
                            },
                            1},
        OpenedWhileSettling{"TheEventList", [](Rig& r) { r.Click(ui::form1::Command3); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderChange, NothingWhileStoppedAndTheWatchIsReleased) {
  rig.Click(ui::form1::Command2);
  EXPECT_TRUE(rig.folderWatch.folder.empty());
  rig.files.At(kProgram).size = 9;
  rig.Change();
  EXPECT_EQ(rig.files.lookups, 0);

  // Period 0 does not tick either.
  rig.Click(ui::form1::Command2);
  ASSERT_EQ(rig.folderWatch.folder, kFolder);
  // Checking is on again here; a period of 0 alone is enough to give up the watch.
  rig.Timer1.SetPeriod(0);
  EXPECT_TRUE(rig.folderWatch.folder.empty());
  rig.Change();
  EXPECT_EQ(rig.files.lookups, 0);
}

TEST_F(FolderChange, ChangeLocationWatchesTheNewFolderOnly) {
  const std::string newProgram = "D:\\New\\Ad-aware.exe";
  rig.files.Put(newProgram, test::PlainFile());
  rig.files.Put("D:\\New\\reflist.sig", test::PlainFile());
  rig.dialog.Answer(ChooserResult::Ok, newProgram);
  rig.Click(ui::form1::Command4);
  EXPECT_EQ(rig.folderWatch.folder, "D:\\New\\");
  ASSERT_EQ(rig.files.lookups, 2) << "the new files' baselines, at the choice";

  rig.files.At(kProgram).size = 9;
  rig.Change(kFolder);
  EXPECT_EQ(rig.files.lookups, 2) << "the old folder is no longer watched";

  rig.files.At(newProgram).size = 9;
  rig.Change("D:\\New\\");
  EXPECT_EQ(rig.BoxTexts(), Lines{std::string(kProgramTexts.size)});
}

// At the choice of another file its folder is watched first and read second:
// a change that lands once a file has been read, before the choice is done,
// is told at once by the watch, not at the next timer tick.
TEST_F(FolderChange, AChangeWhileTheNewChoiceIsReadIsToldAtOnce) {
  const std::string newProgram = "D:\\New\\Ad-aware.exe";
  const std::string newReference = "D:\\New\\reflist.sig";
  rig.files.Put(newProgram, test::PlainFile());
  rig.files.Put(newReference, test::PlainFile());
  // The program file is read; then, as the reference file is looked up, the
  // program file changes.
  rig.files.onLookup = [&](std::string_view path) {
    if (path != newReference || rig.files.At(newProgram).size == 9) return;
    rig.files.At(newProgram).size = 9;
    rig.folderWatch.Change("D:\\New\\");
  };
  rig.dialog.Answer(ChooserResult::Ok, newProgram);
  rig.Click(ui::form1::Command4);
  ASSERT_EQ(rig.files.lookups, 2) << "the baselines, at the choice";
  EXPECT_EQ(rig.state.ProgramBase.SizeKey, "1000 Bytes") << "read before the change";
  rig.RunLoop();
  EXPECT_EQ(rig.BoxTexts(), Lines{std::string(kProgramTexts.size)});
}

// The same file chosen again, to go on watching: nothing known of it is
// forgotten, and the folder's watch kept the change made while the chooser
// was open, so it is told at once, by the notification, not the timer.
TEST_F(FolderChange, ChoosingTheSameFileAgainTellsAChangeMadeWhileTheChooserWasOpen) {
  rig.files.Fail(kProgram, "Access is denied.");
  rig.Change();
  ASSERT_EQ(rig.boxes.shown.size(), 1u);  // the failure, told once
  rig.boxes.shown.clear();
  rig.files.lookups = 0;
  rig.dialog.whileOpen = [&] {
    rig.files.At(kReference).size = 2000;
    rig.folderWatch.Change(kFolder);
  };
  rig.dialog.Answer(ChooserResult::Ok, "c:\\aw\\AD-AWARE.EXE");  // letter case aside
  rig.Click(ui::form1::Command4);
  EXPECT_EQ(rig.files.lookups, 0) << "no baseline taken again";
  EXPECT_EQ(rig.window.Text(ui::form1::Location), "c:\\aw\\") << "as chosen";
  rig.RunLoop();
  EXPECT_EQ(rig.BoxTexts(), Lines{std::string(kReferenceTexts.size)})
      << "the change told, the failure not again";
}

// Stopped meanwhile, the change waits for the first check after Start.
TEST_F(FolderChange, ChoosingTheSameFileAgainWhileStoppedKeepsTheBaselines) {
  rig.Click(ui::form1::Command2);
  rig.dialog.whileOpen = [&] { rig.files.At(kProgram).attributes |= platform::attr::kReadOnly; };
  rig.dialog.Answer(ChooserResult::Ok, kProgram);
  rig.Click(ui::form1::Command4);
  rig.RunLoop();
  EXPECT_TRUE(rig.boxes.shown.empty());
  rig.Click(ui::form1::Command2);
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.BoxTexts(), Lines{std::string(kProgramTexts.readOnlyAdded)});
}

TEST(FolderChangeRefused, TheTimerAloneStillChecksAndAsksAgainEachTick) {
  Rig rig;
  rig.PutBothFiles();
  // The refusal must be in place before Start makes the first attempt, so this test cannot use the
  // fixture.
  rig.folderWatch.refuse = true;
  rig.LoadWith();
  rig.window.SetText(ui::form1::scaninterval, "1");
  rig.Click(ui::form1::Command2);
  EXPECT_TRUE(rig.Timer1.Ticking());
  EXPECT_FALSE(rig.Timer1.WatchingFolder());
  ASSERT_TRUE(rig.Tick());
  rig.files.At(kProgram).size = 9;
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.BoxTexts(), Lines{std::string(kProgramTexts.size)});
  EXPECT_EQ(rig.folderWatch.watches, 3) << "at Start, then after each timer tick";

  rig.folderWatch.refuse = false;
  ASSERT_TRUE(rig.Tick());
  EXPECT_TRUE(rig.Timer1.WatchingFolder());
  rig.files.At(kReference).size = 9;
  rig.Change();
  EXPECT_EQ(rig.boxes.shown.size(), 2u);
}

TEST_F(FolderChange, ALostWatchChecksAtOnceAndIsWatchedAgainAtTheNextTimerTick) {
  rig.files.Remove(kReference);
  // The file is removed before the loss, so the check that the loss brings on finds the deletion
  // and stops checking.
  rig.folderWatch.Lose();
  rig.RunLoop();
  ASSERT_FALSE(rig.boxes.shown.empty());
  EXPECT_EQ(rig.boxes.shown[0].text, kReferenceTexts.deletion);
  EXPECT_EQ(rig.Caption(), ui::text::kStart);
  EXPECT_TRUE(rig.folderWatch.folder.empty());

  // Lost while the files are still there: watched again by the timer's tick.
  rig.files.Put(kReference, test::PlainFile());
  rig.Click(ui::form1::Command2);
  ASSERT_EQ(rig.folderWatch.folder, kFolder);
  rig.folderWatch.Lose();
  rig.RunLoop();
  EXPECT_FALSE(rig.Timer1.WatchingFolder());
  // Counted from here, since the starts before have already made attempts; the timer tick must add
  // exactly one.
  const int watches = rig.folderWatch.watches;
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.folderWatch.watches, watches + 1);
  EXPECT_TRUE(rig.Timer1.WatchingFolder());
}

TEST_F(FolderChange, AStopWhileABoxWaitsEndsChecking) {
  rig.files.At(kProgram).size = 9;
  rig.files.At(kReference).size = 9;
  rig.boxes.whileOpen = [&](const fake::Box& box) {
    // Another program presses the button of the disabled window.
    if (box.text == kProgramTexts.size) rig.Click(ui::form1::Command2);
  };
  rig.Change();
  EXPECT_EQ(rig.Caption(), ui::text::kStart);
  EXPECT_FALSE(rig.Timer1.Enabled());
  EXPECT_FALSE(rig.timer.armed);
  EXPECT_TRUE(rig.folderWatch.folder.empty());
  rig.boxes.whileOpen = nullptr;
  // The number of boxes that tick showed is not pinned; what counts is that neither a timer tick
  // nor a change adds one after the stop.
  const auto shown = rig.boxes.shown.size();
  EXPECT_FALSE(rig.Tick());
  rig.Change();
  EXPECT_EQ(rig.boxes.shown.size(), shown) << "no further tick";
}

}  // namespace

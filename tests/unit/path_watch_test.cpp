// The folder is watched by its path: the ancestors for name changes, and the
// folder watched again on the path after any of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ticker.h"
#include "platform/fake/fake_platform.h"
#include "platform/path_watch.h"

namespace {

using namespace vardigo;
using platform::AncestorsOf;
using platform::FolderChange;
using platform::LevelsFor;
using platform::PathWatch;
using Scope = platform::Notifications::Scope;
using Strings = std::vector<std::string>;

struct AncestorCase {
  const char* name;
  const char* folder;
  Strings ancestors;
  // GoogleTest finds this friend through the argument's type and prints the case's name for a
  // parameter, instead of dumping the bytes of the struct.
  friend void PrintTo(const AncestorCase& c, std::ostream* os) { *os << c.name; }
};

class Ancestors : public testing::TestWithParam<AncestorCase> {};

// The expected lists run from the nearest parent up to the root, each entry with its trailing
// backslash, and leave out the folder itself. A drive or share root therefore gives an empty list,
// and a share is never cut back to its bare server.
TEST_P(Ancestors, RunUpToTheRootOfTheDriveOrShare) {
  EXPECT_EQ(AncestorsOf(GetParam().folder), GetParam().ancestors);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ancestors,
    testing::Values(
        AncestorCase{"ThreeFoldersDeepOnADrive",
                     "C:\\Program Files\\Security Tools\\Ad-Aware\\",
                     {"C:\\Program Files\\Security Tools\\", "C:\\Program Files\\", "C:\\"}},
        AncestorCase{"OneFolderOnADrive", "C:\\AW\\", {"C:\\"}},
        AncestorCase{"TheDriveItself", "C:\\", {}},
        AncestorCase{"NoTrailingBackslash", "D:\\X\\Y", {"D:\\X\\", "D:\\"}},
        AncestorCase{"OneFolderOnAShare", "\\\\server\\share\\AW\\", {"\\\\server\\share\\"}},
        AncestorCase{"TheShareItself", "\\\\server\\share\\", {}},
        AncestorCase{"LongFormOnADrive", "\\\\?\\C:\\A\\B\\", {"\\\\?\\C:\\A\\", "\\\\?\\C:\\"}},
        AncestorCase{
            "LongFormOnAShare", "\\\\?\\UNC\\server\\share\\A\\", {"\\\\?\\UNC\\server\\share\\"}}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Deep(int levels) {
  std::string path = "C:\\";
  for (int i = 0; i < levels; ++i) path += "d" + std::to_string(i) + "\\";
  return path;
}

// Whatever the depth, a rename of the folder or of any ancestor happens in a
// parent that some level sees, and no more levels than one wait can hold.
TEST(Levels, EveryNameOnThePathIsSeenWithinOneWait) {
  for (int depth = 1; depth <= 130; ++depth) {
    SCOPED_TRACE(depth);
    const std::string folder = Deep(depth);
    const auto levels = LevelsFor(folder, PathWatch::kMaxNotifications);
    ASSERT_LE(levels.size(), PathWatch::kMaxNotifications);
    EXPECT_EQ(levels[0].path, folder);
    EXPECT_EQ(levels[0].scope, Scope::Folder);
    Strings renamable = AncestorsOf(folder);
    renamable.insert(renamable.begin(), folder);
    // Dropping the root is also what lets the loop below call front(): the root has no ancestors,
    // and front() on an empty list is undefined.
    renamable.pop_back();  // the root keeps its name
    for (const std::string& moved : renamable) {
      const std::string parent = AncestorsOf(moved).front();
      const bool seen = std::any_of(levels.begin() + 1, levels.end(), [&](const auto& level) {
        return level.scope == Scope::Names ? level.path == parent
                                           : parent.rfind(level.path, 0) == 0;
      });
      EXPECT_TRUE(seen) << moved;
    }
  }
}

TEST(Levels, OnePerAncestorUntilTheWaitIsFullThenTheNearestShareOne) {
  using L = platform::WatchLevel;
  EXPECT_EQ(LevelsFor("C:\\a\\b\\", 63),
            (std::vector<L>{
                {"C:\\a\\b\\", Scope::Folder}, {"C:\\a\\", Scope::Names}, {"C:\\", Scope::Names}}));
  EXPECT_EQ(LevelsFor("C:\\a\\b\\c\\d\\", 3), (std::vector<L>{{"C:\\a\\b\\c\\d\\", Scope::Folder},
                                                              {"C:\\a\\", Scope::NamesBelow},
                                                              {"C:\\", Scope::Names}}));
  // 62 ancestors and the folder make exactly 63, the last depth at which nothing is shared. One
  // folder deeper would need 64, so the level next to the folder turns into NamesBelow.
  EXPECT_EQ(LevelsFor(Deep(62), 63).size(), 63u);
  EXPECT_EQ(LevelsFor(Deep(62), 63)[1].scope, Scope::Names) << "62 ancestors fit one each";
  EXPECT_EQ(LevelsFor(Deep(63), 63)[1].scope, Scope::NamesBelow);
}

// ---- The watch on the fake notifications -----------------------------------

struct Recorder : platform::TickEvents {
  // The timer events are ignored: these tests have no timer and count only what the watch tells
  // about the folder.
  void TimerFired() override {}
  void SettleElapsed() override {}
  void FolderChanged() override { ++changed; }
  void FolderLost() override { ++lost; }
  int changed = 0;
  int lost = 0;
};

const std::string kFolder = "C:\\Programs\\AW\\";
const std::string kParent = "C:\\Programs\\";

class PathWatching : public testing::Test {
 protected:
  void SetUp() override {
    system.MakeFolder(kFolder);
    system.MakeFolder("C:\\Programs\\Other\\");
    watch.SetEvents(&events);
    // A fatal failure in SetUp keeps the test body from running, so each test can rely on three
    // open levels.
    ASSERT_TRUE(watch.Watch(kFolder));
    watch.Listen(true);
  }
  // What the message loop does: a wait ends on a fired notification.
  void Loop() {
    // At most one Signalled per call, however many handles fired, so one call must deal with all
    // of them. Leaving at once also matters because Signalled may close and reopen handles, which
    // makes the ids read before it stale. With listening off there are no ids and this does
    // nothing.
    for (const auto id : watch.WaitIds()) {
      if (system.Fired(id)) {
        watch.Signalled();
        return;
      }
    }
  }
  std::vector<std::pair<std::string, Scope>> AllOnThePath() const {
    return {{"C:\\", Scope::Names}, {kParent, Scope::Names}, {kFolder, Scope::Folder}};
  }

  fake::FakeNotifications system;
  PathWatch watch{system};
  Recorder events;
};

TEST_F(PathWatching, OpensTheRootFirstAndHoldsOnePerLevelUntilReleased) {
  EXPECT_EQ(system.opened, (Strings{"C:\\", kParent, kFolder}))
      << "from the top down, so a rename between two openings is seen above it";
  EXPECT_EQ(system.Watching(), AllOnThePath());
  EXPECT_EQ(watch.WaitIds().size(), 3u);
  watch.Listen(false);
  EXPECT_TRUE(watch.WaitIds().empty()) << "nothing waited on while nobody listens";
  watch.Release();
  // Both counts are needed: the fake's shows that the handles were really closed, the watch's own
  // that it no longer counts them.
  EXPECT_EQ(system.Held(), 0u);
  EXPECT_EQ(watch.Held(), 0u);
}

TEST_F(PathWatching, QuietUntilSomethingOnThePathChanges) {
  // Cleared so that looks taken while SetUp opened the watch do not count.
  system.looks = 0;
  EXPECT_EQ(watch.TakeChange(), FolderChange::None);
  EXPECT_EQ(system.looks, 1) << "one look for every level at once";
  system.Change("C:\\Programs\\Other\\");
  EXPECT_EQ(watch.TakeChange(), FolderChange::None) << "a change inside a sibling is none of ours";
  system.Change(kFolder);
  EXPECT_EQ(watch.TakeChange(), FolderChange::Changed);
  EXPECT_EQ(watch.TakeChange(), FolderChange::None) << "taken once";
}

// Renamed away and back, the folder or its parent: each is a change, and the
// watch is on the path again afterwards.
TEST_F(PathWatching, ARenameAboveTheFilesIsAChangeAndTheWatchFollowsThePath) {
  for (const std::string& moved : {kFolder, kParent}) {
    SCOPED_TRACE(moved);
    const std::string away = moved.substr(0, moved.size() - 1) + ".old\\";
    system.Rename(moved, away);
    Loop();
    EXPECT_EQ(events.changed, 1) << "renamed away";
    system.Rename(away, moved);
    Loop();
    EXPECT_EQ(events.changed, 2) << "renamed back";
    EXPECT_EQ(system.Watching(), AllOnThePath());
    // Assigned in place, because the watch holds the address of this object; the second turn then
    // counts from zero again.
    events = {};
  }
}

TEST_F(PathWatching, ASwapArmsTheWatchAgainOnThePathNeverOnTheFolderThatMoved) {
  // Both renames happen before the loop looks, so the path exists again by then and a mere
  // existence check would see nothing. A Windows change handle stays with the directory it was
  // opened on, so the folder's level has to be opened anew by path.
  system.Rename(kFolder, "C:\\Programs\\AW.old\\");
  system.Rename("C:\\Programs\\Other\\", kFolder);
  Loop();
  EXPECT_EQ(events.changed, 1);
  EXPECT_EQ(system.Watching(), AllOnThePath());

  system.Change("C:\\Programs\\AW.old\\");
  Loop();
  EXPECT_EQ(events.changed, 1) << "the folder moved away is not watched";
  system.Change(kFolder);
  Loop();
  EXPECT_EQ(events.changed, 2) << "the swapped-in folder is";
}

// The second half of a swap comes after the first was seen: the folder is
// missing for a moment, the parents still watch, and it is watched again
// once it is back.
TEST_F(PathWatching, AFolderMissingForAMomentIsWatchedAgainWhenItIsBack) {
  system.Rename(kFolder, "C:\\Programs\\AW.old\\");
  Loop();
  EXPECT_EQ(events.changed, 1);
  EXPECT_EQ(watch.Held(), 2u) << "the parents";
  EXPECT_EQ(events.lost, 0) << "not lost while a parent watches";

  // The rename back is picked up by TakeChange without the loop, so polling alone must also reopen
  // the missing level.
  system.Rename("C:\\Programs\\Other\\", kFolder);
  EXPECT_EQ(watch.TakeChange(), FolderChange::Changed);
  EXPECT_EQ(system.Watching(), AllOnThePath());

  // Missing again; back before anything looked: asked again before the
  // next tick or box, so a change after that is kept.
  system.Remove(kFolder);
  EXPECT_EQ(watch.TakeChange(), FolderChange::Changed);
  ASSERT_EQ(watch.Held(), 2u);
  system.MakeFolder(kFolder);
  // Listening ends here, yet the call still tries the missing level again. Three held handles show
  // that the folder is open before the change that follows.
  watch.Listen(false);
  EXPECT_EQ(watch.Held(), 3u);
  system.Change(kFolder);
  EXPECT_EQ(watch.TakeChange(), FolderChange::Changed);
}

// Every handle of the path fails at once while every folder stays (a share
// reconnecting): one change, and each level open again on its path, the top
// one too, so a rename anywhere above is still seen.
TEST_F(PathWatching, EveryLevelWhoseRearmFailedIsOpenAgainAfterwards) {
  system.Disconnect();
  Loop();
  EXPECT_EQ(events.changed, 1);
  EXPECT_EQ(events.lost, 0) << "every folder is still there";
  EXPECT_EQ(system.Watching(), AllOnThePath());
  EXPECT_EQ(watch.Held(), 3u);
  EXPECT_EQ(watch.WaitIds().size(), 3u) << "each level waited on again";

  // Uses the reopened levels instead of only counting them: the folder's rename shows in its
  // parent, the parent's in the root.
  for (const std::string& moved : {kFolder, kParent}) {
    SCOPED_TRACE(moved);
    events = {};
    const std::string away = moved.substr(0, moved.size() - 1) + ".old\\";
    system.Rename(moved, away);
    Loop();
    EXPECT_EQ(events.changed, 1) << "a rename after the reconnection";
    system.Rename(away, moved);
    Loop();
    EXPECT_EQ(system.Watching(), AllOnThePath());
  }
  events = {};
  system.Change(kFolder);
  Loop();
  EXPECT_EQ(events.changed, 1) << "a change in the folder after the reconnection";
}

TEST_F(PathWatching, LostOnlyWhenNothingOnThePathCanWatch) {
  // With the root gone no level can be opened, so the watch reports a loss instead of a change and
  // keeps no handle.
  system.Remove("C:\\");
  Loop();
  EXPECT_EQ(events.lost, 1);
  EXPECT_EQ(events.changed, 0);
  EXPECT_EQ(system.Held(), 0u);
  EXPECT_FALSE(watch.Watch(kFolder)) << "refused when nothing can be watched";
  // A refused Watch must not leave some of its levels open.
  EXPECT_EQ(system.Held(), 0u);
}

// ---- Through the ticker ----------------------------------------------------

struct Counter : engine::TickTarget {
  void OnTick() override { ++ticks; }
  void OnTimerRefused(std::string_view) override {
    ADD_FAILURE() << "the timer is never refused here";
  }
  int ticks = 0;
};

TEST(PathWatchTicker, AnAncestorChangeBringsTheTickForwardAndStopReleasesEveryHandle) {
  fake::Journal journal;
  fake::FakeTimer timer{journal};
  fake::FakeNotifications system;
  system.MakeFolder(kFolder);
  PathWatch watch{system};
  engine::Ticker ticker{timer, watch};
  watch.SetEvents(&ticker);
  Counter counter;
  ticker.SetTarget(&counter);
  ticker.WatchFolder(kFolder);
  ticker.SetPeriod(30000);
  ticker.SetEnabled(true);
  ASSERT_EQ(system.Held(), 3u);

  // Delivers notifications before the settle timer, so changes that come together end in one tick.
  // The clock moves only by the settle time and TimerFired is never called, so a tick counted here
  // can only come from the folder.
  auto loop = [&] {
    for (;;) {
      bool fired = false;
      for (const auto id : watch.WaitIds()) fired = fired || system.Fired(id);
      if (fired) {
        watch.Signalled();
      } else if (timer.settleArmed) {
        // Cleared before SettleElapsed, which may arm the timer again; clearing it afterwards
        // would lose that.
        timer.settleArmed = false;
        timer.nowMs += timer.settleMs;
        ticker.SettleElapsed();
      } else {
        return;
      }
    }
  };
  system.Rename(kParent, "C:\\Elsewhere\\");
  loop();
  EXPECT_EQ(counter.ticks, 1) << "the check came at once, not at the timer";
  system.Rename("C:\\Elsewhere\\", kParent);
  loop();
  EXPECT_EQ(counter.ticks, 2);
  EXPECT_EQ(system.Watching().size(), 3u);

  // Handles are held only while the ticker is enabled and its period is not 0. The folder is not
  // given again, so the ticker has to remember it to reopen all three levels.
  ticker.SetPeriod(0);
  EXPECT_EQ(system.Held(), 0u) << "period 0";
  ticker.SetPeriod(30000);
  EXPECT_EQ(system.Held(), 3u);
  ticker.SetEnabled(false);
  EXPECT_EQ(system.Held(), 0u) << "Stop";
}

}  // namespace

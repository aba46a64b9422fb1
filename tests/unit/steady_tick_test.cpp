// What a tick costs once nothing changes: no heap, no path made again, no
// entry formatted again.
#include <gtest/gtest.h>

#include "heap/heap_count.h"
#include "rig.h"

namespace {

using namespace vardigo;
using test::AllocationsOf;
using test::kProgram;
using test::kReference;

class SteadyTick : public testing::Test {
 protected:
  void SetUp() override {
    rig.PutBothFiles();
    // Keys too long for a string's own buffer, so making them again would
    // show on the heap.
    for (const char* path : {kProgram, kReference}) {
      rig.files.At(path).created = {2026, 12, 18, 23, 59, 58};
      rig.files.At(path).lastWritten = {2026, 12, 19, 10, 11, 12};
    }
    rig.LoadWith();
    rig.window.SetText(ui::form1::scaninterval, "1");
    rig.Click(ui::form1::Command2);
    ASSERT_TRUE(rig.Tick());  // takes the baselines
  }
  // A tick that must have looked both files up and told nothing.
  long QuietTick() {
    const int lookups = rig.files.lookups;
    const long allocations = AllocationsOf([&] { EXPECT_TRUE(rig.Tick()); });
    EXPECT_EQ(rig.files.lookups, lookups + 2);
    EXPECT_TRUE(rig.boxes.shown.empty());
    return allocations;
  }
  test::Rig rig;
};

TEST_F(SteadyTick, TheCounterSeesTheHeap) {
  EXPECT_GT(AllocationsOf([] { delete new int(1); }), 0);
}

TEST_F(SteadyTick, UnchangedEntriesCostNoHeap) {
  EXPECT_EQ(QuietTick(), 0);
  EXPECT_EQ(QuietTick(), 0);
}

// Tags only: the texts are not made again, and neither is anything else.
TEST_F(SteadyTick, AnEntryReadAgainAfterAToldChangeCostsNoHeap) {
  rig.files.At(kReference).attributes |= platform::attr::kReadOnly;
  ASSERT_TRUE(rig.Tick());
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  rig.boxes.shown.clear();
  EXPECT_EQ(QuietTick(), 0);
}

// A new time is formatted: the memo of the last entry must not hide it.
TEST_F(SteadyTick, AChangedTimeIsFormattedAgainAndTold) {
  rig.files.At(kProgram).lastWritten.second = 13;
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.state.ProgramNow.ModifiedKey, "19/12/2026 10:11:13");
  EXPECT_EQ(rig.state.ProgramBase.ModifiedKey, "19/12/2026 10:11:13");
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  // Back to the first time: different from the entry read last, so told.
  rig.files.At(kProgram).lastWritten.second = 12;
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.state.ProgramNow.ModifiedKey, "19/12/2026 10:11:12");
  EXPECT_EQ(rig.boxes.shown.size(), 2u);
}

TEST_F(SteadyTick, PathsAreMadeReadyAtTheChoiceOnly) {
  EXPECT_EQ(rig.files.prepared, (std::vector<std::string>{kProgram, kReference}));
  ASSERT_TRUE(rig.Tick());
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.files.prepared.size(), 2u);

  // Another choice: its two paths, once, and the ticks look them up.
  const std::string other = "D:\\Other\\Ad-aware.exe";
  rig.files.Put(other, test::PlainFile());
  rig.files.Put("D:\\Other\\reflist.sig", test::PlainFile());
  rig.dialog.Answer(platform::ChooserResult::Ok, other);
  rig.Click(ui::form1::Command4);
  ASSERT_TRUE(rig.Tick());
  ASSERT_TRUE(rig.Tick());
  EXPECT_EQ(rig.files.prepared,
            (std::vector<std::string>{kProgram, kReference, other, "D:\\Other\\reflist.sig"}));
  rig.files.Remove(kProgram);
  rig.files.Remove(kReference);
  ASSERT_TRUE(rig.Tick());
  EXPECT_TRUE(rig.boxes.shown.empty()) << "the old files are no longer watched";
}

}  // namespace

/*
 * Drives the event list window through a full Rig and checks its entries together with its loaded
 * and visible flags. Entries come in two ways: through form1, whose reports put up a box first, or
 * straight through form2.Append, which skips the box. Each test builds its own Rig, so no entries
 * carry over between tests.
 */
#include <gtest/gtest.h>

#include "rig.h"

namespace {

using namespace vardigo;
using Items = std::vector<std::string>;

TEST(EventList, AlertsBeforeTheFirstShowAreAllThereInOrder) {
  test::Rig rig;
  rig.form1.ReportAttack("one");
  rig.form1.ReportAttack("one");
  rig.form1.ReportDeletion("two");
  EXPECT_TRUE(rig.listWindow.loaded);
  EXPECT_FALSE(rig.listWindow.visible) << "appending loads it hidden";
  rig.Click(ui::form1::Command3);
  EXPECT_TRUE(rig.listWindow.visible);
  EXPECT_EQ(rig.listWindow.items, (Items{"one", "one", "two"}));
}

TEST(EventList, EntryArrivesOnlyAfterItsBoxIsDismissed) {
  test::Rig rig;
  std::vector<Items> whileOpen;
  rig.boxes.whileOpen = [&](const fake::Box&) { whileOpen.push_back(rig.listWindow.items); };
  rig.form1.ReportAttack("first");
  rig.form1.ReportDeletion("second");
  // The hook copies the list while each box is still open. The first copy is empty and the second
  // holds only "first", which proves that a report is appended after its own box, not before it.
  EXPECT_EQ(whileOpen, (std::vector<Items>{{}, {"first"}}));
  ASSERT_EQ(rig.boxes.shown.size(), 2u);
  EXPECT_EQ(rig.boxes.shown[0].style, platform::BoxStyle::Error);
  EXPECT_EQ(rig.boxes.shown[0].title, ui::text::kAttackTitle);
  EXPECT_EQ(rig.boxes.shown[1].style, platform::BoxStyle::Error);
  EXPECT_EQ(rig.boxes.shown[1].title, ui::text::kDeletionTitle);
}

TEST(EventList, ClearEmptiesAndKeepsTheWindowOpen) {
  test::Rig rig;
  rig.form2.Append("a");
  rig.form2.Show();
  rig.form2.OnClick(ui::form2::Command2);
  EXPECT_TRUE(rig.listWindow.items.empty());
  EXPECT_TRUE(rig.listWindow.visible);
}

TEST(EventList, CloseHidesAndTheEntriesSurvive) {
  test::Rig rig;
  rig.form2.Append("a");
  rig.form2.Show();
  rig.form2.OnClick(ui::form2::Command1);
  EXPECT_FALSE(rig.listWindow.visible);
  EXPECT_TRUE(rig.listWindow.loaded);
  rig.form2.Show();
  EXPECT_EQ(rig.listWindow.items, Items{"a"});
  // Still the load made by the first Append: Close only hides, so Show finds the same window
  // again.
  EXPECT_EQ(rig.listWindow.loads, 1);
}

TEST(EventList, CloseBoxDiscardsTheEntriesAndANewListStartsAfterwards) {
  test::Rig rig;
  rig.form2.Append("old");
  rig.form2.Show();
  rig.form2.OnCloseBox();
  EXPECT_FALSE(rig.listWindow.loaded);
  EXPECT_TRUE(rig.listWindow.items.empty());

  rig.form1.ReportAttack("new");
  EXPECT_TRUE(rig.listWindow.loaded);
  EXPECT_FALSE(rig.listWindow.visible);
  EXPECT_EQ(rig.listWindow.items, Items{"new"});
  EXPECT_EQ(rig.listWindow.loads, 2);
}

}  // namespace

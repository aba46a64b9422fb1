/*
 * Pins how an interval in seconds becomes a period in milliseconds, and how the program's path
 * yields its folder and the reference file beside it; input without an answer gives nullopt.
 */
#include <gtest/gtest.h>

#include "engine/cycle_rules.h"

namespace {

using namespace vardigo::engine;

TEST(PeriodFor, EverySecondFrom1To32767WithoutOverflow) {
  EXPECT_EQ(PeriodFor(1), 1000);
  EXPECT_EQ(PeriodFor(10), 10000);
  EXPECT_EQ(PeriodFor(32), 32000);
  // 33 * 1000 = 33000 is the first whole-second period past 32767, the signed 16-bit limit.
  EXPECT_EQ(PeriodFor(33), 33000);
  EXPECT_EQ(PeriodFor(32767), 32767000);
  EXPECT_EQ(PeriodFor(0), std::nullopt);
  EXPECT_EQ(PeriodFor(-5), std::nullopt);
  EXPECT_EQ(PeriodFor(-32768), std::nullopt);
}

TEST(WatchedPaths, FolderEndsAtTheLastBackslash) {
  EXPECT_EQ(FolderOf("C:\\AW\\Ad-aware.exe"), "C:\\AW\\");
  EXPECT_EQ(FolderOf("D:\\X\\tool.exe"), "D:\\X\\");
  EXPECT_EQ(FolderOf("C:\\a.exe"), "C:\\");
  EXPECT_EQ(FolderOf("\\\\server\\share\\Ad-aware.exe"), "\\\\server\\share\\");
  // Without a backslash there is no folder to cut out.
  EXPECT_EQ(FolderOf("Ad-aware.exe"), std::nullopt);
  EXPECT_EQ(ReferencePathFor("D:\\X\\tool.exe"), "D:\\X\\reflist.sig");
  EXPECT_EQ(ReferencePathFor("C:\\Program Files\\Ad-Aware\\Ad-aware.exe"),
            "C:\\Program Files\\Ad-Aware\\reflist.sig");
  EXPECT_EQ(ReferencePathFor("tool.exe"), std::nullopt);
}

}  // namespace

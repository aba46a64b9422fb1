#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/ticker.h"

namespace {

using vardigo::fake::FakeTimer;
using vardigo::fake::Journal;
using vardigo::platform::Ticker;

TEST(Ticker, PeriodZeroGivesNoTicksEvenWhenEnabled) {
  Journal journal;
  FakeTimer timer(journal);
  Ticker ticker(timer);
  ticker.SetEnabled(true);
  EXPECT_FALSE(ticker.Ticking());
  EXPECT_FALSE(timer.armed);

  ASSERT_TRUE(ticker.SetPeriod(1000));
  EXPECT_TRUE(timer.armed);
  ASSERT_TRUE(ticker.SetPeriod(0));
  EXPECT_FALSE(timer.armed);
  EXPECT_TRUE(ticker.Enabled());
}

TEST(Ticker, AssigningAPeriodRestartsTheCountdown) {
  Journal journal;
  FakeTimer timer(journal);
  Ticker ticker(timer);
  ticker.SetPeriod(5000);
  EXPECT_EQ(timer.arms, 0) << "off: nothing to arm";
  ticker.SetEnabled(true);
  ticker.SetPeriod(5000);
  ticker.SetEnabled(true);  // already on: no restart
  EXPECT_EQ(timer.arms, 2);
  EXPECT_EQ(timer.periodMs, 5000u);
}

TEST(Ticker, RefusedPeriodLeavesTheOldOne) {
  Journal journal;
  FakeTimer timer(journal);
  Ticker ticker(timer);
  ticker.SetEnabled(true);
  ticker.SetPeriod(2000);
  EXPECT_FALSE(ticker.SetPeriod(-5000));
  EXPECT_FALSE(ticker.SetPeriod(Ticker::kMaxPeriod + 1));
  EXPECT_EQ(ticker.Period(), 2000);
  EXPECT_EQ(timer.arms, 1);
  EXPECT_TRUE(timer.armed);
}

TEST(Ticker, OffDisarms) {
  Journal journal;
  FakeTimer timer(journal);
  Ticker ticker(timer);
  ticker.SetPeriod(1000);
  ticker.SetEnabled(true);
  ticker.SetEnabled(false);
  EXPECT_FALSE(timer.armed);
  EXPECT_EQ(ticker.Period(), 1000);
}

}  // namespace

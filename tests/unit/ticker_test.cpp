#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Ticker, DuringATickOnlyAPauseOrAChangeReachesTheBackend) {
  Journal journal;
  FakeTimer timer(journal);
  Ticker ticker(timer);
  ticker.SetPeriod(1000);
  ticker.SetEnabled(true);
  journal.lines.clear();

  struct Case {
    const char* name;
    void (*during)(Ticker&);
    std::vector<std::string> journal;
  } cases[] = {
      {"same period", [](Ticker& t) { t.SetPeriod(1000); }, {}},
      {"new period", [](Ticker& t) { t.SetPeriod(3000); }, {"timer.arm 3000"}},
      {"paused for a box", [](Ticker& t) { t.Pause(); }, {"timer.disarm", "timer.arm 1000"}},
      {"paused twice", [](Ticker& t) { t.Pause(), t.Pause(); }, {"timer.disarm", "timer.arm 1000"}},
      {"switched off after a pause",
       [](Ticker& t) { t.Pause(), t.SetEnabled(false); },
       {"timer.disarm"}},
      {"refused period", [](Ticker& t) { t.SetPeriod(-1); }, {}},
  };
  for (const auto& c : cases) {
    ticker.SetPeriod(1000);
    ticker.SetEnabled(true);
    journal.lines.clear();
    ticker.BeginTick();
    c.during(ticker);
    ticker.EndTick();
    EXPECT_EQ(journal.lines, c.journal) << c.name;
  }
}

}  // namespace

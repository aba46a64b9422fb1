/*
 * Drives the ticker by hand on a fake timer and a fake folder watch, to pin down when it arms,
 * disarms and ticks. The fixture is itself the tick target: TimerFired leads to OnTick, which
 * counts the tick and runs the step stored in `during`, so a test can call back into the ticker in
 * the middle of a tick. Results are read from the fakes, the journal of timer calls and the
 * refusals received.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ticker.h"
#include "platform/fake/fake_platform.h"

namespace {

using vardigo::engine::Ticker;
using vardigo::fake::FakeFolderWatch;
using vardigo::fake::FakeTimer;
using vardigo::fake::Journal;

// A ticker whose tick runs the test's steps.
class TickerSteps : public testing::Test, public vardigo::engine::TickTarget {
 protected:
  TickerSteps() { ticker.SetTarget(this); }
  void OnTick() override {
    ++ticks;
    if (during) during(ticker);
  }
  void OnTimerRefused(std::string_view message) override { refusals.emplace_back(message); }

  // Members are built in the order they are declared, so the journal, timer and folder must stay
  // above the ticker that uses them.
  Journal journal;
  FakeTimer timer{journal};
  FakeFolderWatch folder;
  Ticker ticker{timer, folder};
  void (*during)(Ticker&) = nullptr;
  int ticks = 0;
  std::vector<std::string> refusals;
};

TEST_F(TickerSteps, PeriodZeroGivesNoTicksEvenWhenEnabled) {
  ticker.SetEnabled(true);
  EXPECT_FALSE(ticker.Ticking());
  EXPECT_FALSE(timer.armed);

  ASSERT_TRUE(ticker.SetPeriod(1000));
  EXPECT_TRUE(timer.armed);
  ASSERT_TRUE(ticker.SetPeriod(0));
  EXPECT_FALSE(timer.armed);
  // Period 0 disarms but does not switch off, so a later period can arm the timer without another
  // SetEnabled.
  EXPECT_TRUE(ticker.Enabled());
}

TEST_F(TickerSteps, AssigningAPeriodRestartsTheCountdown) {
  ticker.SetPeriod(5000);
  EXPECT_EQ(timer.arms, 0) << "off: nothing to arm";
  ticker.SetEnabled(true);
  ticker.SetPeriod(5000);
  ticker.SetEnabled(true);  // already on: no restart
  // One arm from switching on and one from giving the same period again; the other two calls add
  // none.
  EXPECT_EQ(timer.arms, 2);
  EXPECT_EQ(timer.periodMs, 5000u);
}

TEST_F(TickerSteps, RefusedPeriodLeavesTheOldOne) {
  ticker.SetEnabled(true);
  ticker.SetPeriod(2000);
  EXPECT_FALSE(ticker.SetPeriod(-5000));
  EXPECT_FALSE(ticker.SetPeriod(Ticker::kMaxPeriod + 1));
  EXPECT_EQ(ticker.Period(), 2000);
  EXPECT_EQ(timer.arms, 1);
  EXPECT_TRUE(timer.armed);
}

TEST_F(TickerSteps, OffDisarms) {
  ticker.SetPeriod(1000);
  ticker.SetEnabled(true);
  ticker.SetEnabled(false);
  EXPECT_FALSE(timer.armed);
  EXPECT_EQ(ticker.Period(), 1000);
}

TEST_F(TickerSteps, DuringATickOnlyAWaitOrAChangeReachesTheBackend) {
  struct Case {
    const char* name;
    void (*during)(Ticker&);
    std::vector<std::string> journal;
  } cases[] = {
      {"same period", [](Ticker& t) { t.SetPeriod(1000); }, {}},
      {"new period", [](Ticker& t) { t.SetPeriod(3000); }, {"timer.arm 3000"}},
      {"a box waits",
       [](Ticker& t) { t.BeginWait(), t.EndWait(); },
       {"timer.disarm", "timer.arm 1000"}},
      {"two boxes",
       [](Ticker& t) { t.BeginWait(), t.EndWait(), t.BeginWait(), t.EndWait(); },
       {"timer.disarm", "timer.arm 1000"}},
      {"switched off while a box waits",
       [](Ticker& t) { t.BeginWait(), t.SetEnabled(false), t.EndWait(); },
       {"timer.disarm"}},
      {"refused period", [](Ticker& t) { t.SetPeriod(-1); }, {}},
  };
  for (const auto& c : cases) {
    // Brings the ticker back to on at 1000, since a step may leave it at 3000 or switched off. The
    // journal is cleared after that, so it holds only what the tick itself caused.
    ticker.SetPeriod(1000);
    ticker.SetEnabled(true);
    journal.lines.clear();
    // The timer is armed again only when the tick is over. In "two boxes" the second wait
    // therefore finds it already disarmed, and one disarm and one arm are all that is written.
    during = c.during;
    ticker.TimerFired();
    EXPECT_EQ(journal.lines, c.journal) << c.name;
  }
}

TEST_F(TickerSteps, NoTickWhileStoppedWaitingOrAlreadyTicking) {
  ticker.TimerFired();
  EXPECT_EQ(ticks, 0) << "stopped";
  ticker.SetEnabled(true);
  ticker.TimerFired();
  EXPECT_EQ(ticks, 0) << "period 0";

  ticker.SetPeriod(1000);
  ticker.BeginWait();
  ticker.TimerFired();
  EXPECT_EQ(ticks, 0) << "a box waits";
  ticker.EndWait();

  // The step fires the timer from inside its own tick. The inner call must be dropped, or it would
  // recurse without end.
  during = [](Ticker& t) { t.TimerFired(); };
  ticker.TimerFired();
  EXPECT_EQ(ticks, 1) << "one at a time";
}

constexpr const char* kWhy = "Not enough quota is available to process this command.";

// A timer Windows will not set is told once, with Windows' words, and ends
// checking: nothing is left armed or watched, and nothing asks again.
TEST_F(TickerSteps, ATimerRefusedIsToldOnceAndEndsChecking) {
  using Step = void (*)(Ticker&, FakeTimer&, FakeFolderWatch&);
  struct Case {
    const char* name;
    Step before;  // what runs while Windows still sets the timers
    Step refused;
  } cases[] = {
      {"at the start", [](Ticker&, FakeTimer&, FakeFolderWatch&) {},
       [](Ticker& t, FakeTimer& timer, FakeFolderWatch&) {
         timer.refuse = kWhy;
         t.SetEnabled(true);
       }},
      {"again after a box", [](Ticker& t, FakeTimer&, FakeFolderWatch&) { t.SetEnabled(true); },
       [](Ticker& t, FakeTimer& timer, FakeFolderWatch&) {
         timer.refuse = kWhy;
         t.BeginWait();
         t.EndWait();
       }},
      {"the settle timer", [](Ticker& t, FakeTimer&, FakeFolderWatch&) { t.SetEnabled(true); },
       [](Ticker& t, FakeTimer& timer, FakeFolderWatch& f) {
         timer.refuseSettle = kWhy;
         f.Change("C:\\AW\\");
         f.Deliver(t);
       }},
  };
  for (const auto& c : cases) {
    // Undoes what the last case left behind. `ticks` is not cleared, because it must stay 0
    // through all the cases.
    ticker.SetEnabled(false);
    timer.refuse.reset();
    timer.refuseSettle.reset();
    refusals.clear();
    ticker.SetPeriod(1000);
    ticker.WatchFolder("C:\\AW\\");
    c.before(ticker, timer, folder);
    c.refused(ticker, timer, folder);
    EXPECT_EQ(refusals, std::vector<std::string>{kWhy}) << c.name;
    EXPECT_FALSE(ticker.Enabled()) << c.name;
    EXPECT_FALSE(timer.armed) << c.name;
    EXPECT_FALSE(timer.settleArmed) << c.name;
    EXPECT_TRUE(folder.folder.empty()) << c.name;
    // Late events after the refusal must bring neither a tick nor a second message.
    ticker.TimerFired();
    ticker.SettleElapsed();
    EXPECT_EQ(ticks, 0) << c.name;
    EXPECT_EQ(refusals.size(), 1u) << c.name;
  }
}

}  // namespace

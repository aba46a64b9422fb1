// The ticker's two timers on a real window of user32: what each arm and
// disarm lets reach the window, counted. A quiet spell is measured by a
// thread timer of the test's own, many times longer than the timers under
// test: Windows hands out an expired timer before a later one, so whatever
// the load, a timer left running shows up before that one ends the spell.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/ticker.h"
#include "platform/win32/timers.h"

namespace {

using namespace vardigo;

struct Told : platform::TickEvents {
  void TimerFired() override { ++periods; }
  void SettleElapsed() override { ++settles; }
  void FolderChanged() override {}
  void FolderLost() override {}
  int periods = 0;
  int settles = 0;
};

// A message-only window that counts every WM_TIMER it gets and hands it to
// the timers, as the main window does.
class TimerWindow {
 public:
  explicit TimerWindow(win32::Win32Timers& timers) : timers_(timers) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TimerWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VardigoTimersTest";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, this);
    timers_.Attach(hwnd_);
  }
  ~TimerWindow() {
    timers_.Attach(nullptr);
    DestroyWindow(hwnd_);
  }
  TimerWindow(const TimerWindow&) = delete;
  TimerWindow& operator=(const TimerWindow&) = delete;
  HWND Handle() const { return hwnd_; }
  int timerMessages = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<TimerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_TIMER) {
      ++self->timerMessages;
      self->timers_.Fired(wp);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  win32::Win32Timers& timers_;
  HWND hwnd_ = nullptr;
};

// Handles this thread's messages until `done` holds after one, or until a
// thread timer of `boundMs` ends the wait: false then.
template <typename F>
bool PumpUntil(F&& done, UINT boundMs) {
  const UINT_PTR bound = SetTimer(nullptr, 0, boundMs, nullptr);
  bool reached = done();
  MSG msg;
  while (!reached && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == bound) break;
    DispatchMessageW(&msg);
    reached = done();
  }
  KillTimer(nullptr, bound);
  return reached;
}

// A spell of `ms` in which the window's messages are handled.
void Spell(UINT ms) {
  PumpUntil([] { return false; }, ms);
}

constexpr UINT kBoundMs = 10000;  // only a fault comes near it
constexpr std::uint32_t kSettleMs = engine::Ticker::kQuietMs;
constexpr UINT kSpellMs = 40 * kSettleMs;

class Timers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.Handle(), nullptr) << GetLastError();
    timers_.SetTickEvents(&told_);
  }
  win32::Win32Timers timers_;
  TimerWindow window_{timers_};
  Told told_;
};

TEST_F(Timers, ASettleFiresOncePerArm) {
  constexpr int kArms = 3;
  for (int arm = 1; arm <= kArms; ++arm) {
    ASSERT_EQ(timers_.ArmSettle(kSettleMs), std::nullopt);
    ASSERT_TRUE(PumpUntil([&] { return told_.settles >= arm; }, kBoundMs)) << "arm " << arm;
  }
  Spell(kSpellMs);
  EXPECT_EQ(told_.settles, kArms) << "a settle fired again without being armed";
  EXPECT_EQ(window_.timerMessages, kArms);
  EXPECT_EQ(told_.periods, 0);
}

// Each disarm stops its own timer and leaves the other running: the period
// after Stop or while a box waits, the settle when a tick takes its place.
TEST_F(Timers, EachDisarmStopsItsOwnTimerOnly) {
  const struct {
    const char* name;
    void (win32::Win32Timers::*disarm)();
    bool periodGoesOn;
  } cases[] = {
      {"Disarm", &win32::Win32Timers::Disarm, false},
      {"DisarmSettle", &win32::Win32Timers::DisarmSettle, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    told_ = {};
    ASSERT_EQ(timers_.Arm(kSettleMs), std::nullopt);
    ASSERT_TRUE(PumpUntil([&] { return told_.periods >= 2; }, kBoundMs)) << "the period runs";
    ASSERT_EQ(timers_.ArmSettle(2 * kSettleMs), std::nullopt);
    (timers_.*c.disarm)();
    const int periodsBefore = told_.periods;
    Spell(kSpellMs);
    if (c.periodGoesOn) {
      EXPECT_GT(told_.periods, periodsBefore) << "the period stopped";
      EXPECT_EQ(told_.settles, 0) << "the settle fired after DisarmSettle";
    } else {
      EXPECT_EQ(told_.periods, periodsBefore) << "the period fired after Disarm";
      EXPECT_EQ(told_.settles, 1) << "the settle did not fire once";
    }
    timers_.Disarm();
    timers_.DisarmSettle();
    Spell(kSettleMs);  // what was queued before the disarms
  }
}

// What the ticker needs of a folder watch when the test tells it the change.
struct QuietFolder : platform::FolderWatch {
  void SetEvents(platform::TickEvents*) override {}
  bool Watch(std::string_view) override { return true; }
  void Release() override {}
  void Listen(bool) override {}
  platform::FolderChange TakeChange() override { return platform::FolderChange::None; }
};

struct Ticks : engine::TickTarget {
  void OnTick() override { ++ticks; }
  void OnTimerRefused(std::string_view message) override {
    ADD_FAILURE() << "timer refused: " << message;
  }
  int ticks = 0;
};

// Asleep after a change: once its tick has run, nothing wakes the window
// until the next period, 30 s on.
TEST_F(Timers, AfterAChangeIsToldAt30SecondsNoTimerMessageComesBeforeTheNextPeriod) {
  QuietFolder folder;
  engine::Ticker ticker(timers_, folder);
  timers_.SetTickEvents(&ticker);
  Ticks target;
  ticker.SetTarget(&target);
  ticker.WatchFolder("C:\\Watched\\");
  ASSERT_TRUE(ticker.SetPeriod(30000));
  ticker.SetEnabled(true);
  ASSERT_TRUE(ticker.WatchingFolder());

  for (int change = 1; change <= 2; ++change) {
    SCOPED_TRACE(testing::Message() << "change " << change);
    ticker.FolderChanged();  // as the folder's notification tells it
    ASSERT_TRUE(PumpUntil([&] { return target.ticks >= change; }, kBoundMs))
        << "the change was not told";
    const int messages = window_.timerMessages;
    Spell(kSpellMs);
    EXPECT_EQ(window_.timerMessages, messages) << "the window was woken with nothing to do";
    EXPECT_EQ(target.ticks, change);
  }
  ticker.SetEnabled(false);
  timers_.SetTickEvents(nullptr);
}

}  // namespace

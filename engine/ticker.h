#pragma once
// The ticker Timer1 and everything that may start its tick: the repeating
// timer, and the change notification of the folder that holds the watched
// files. Whether a tick may run (one at a time, none while a box or the
// chooser waits, none while stopped) is decided here and nowhere else; the
// platform only reports that a timer fired or that the folder changed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tick_events.h"

namespace vardigo::engine {

class TickTarget {
 public:
  virtual ~TickTarget() = default;
  virtual void OnTick() = 0;
  // Windows would not set a timer: checking has ended, and nothing would
  // check again.
  virtual void OnTimerRefused(std::string_view message) = 0;
};

class Ticker final : public platform::TickEvents {
 public:
  // The largest period a Windows timer takes.
  static constexpr std::int64_t kMaxPeriod = 0x7FFFFFFF;
  // Changes made together (a rewrite, then new attributes) become one tick:
  // it waits for this much quiet after a change, but never longer in all
  // than kMaxSettleMs, so a folder that never rests still gets checked.
  static constexpr std::uint32_t kQuietMs = 15;
  static constexpr std::int64_t kMaxSettleMs = 100;

  Ticker(platform::TimerBackend& timer, platform::FolderWatch& folder)
      : timer_(timer), folder_(folder) {}
  void SetTarget(TickTarget* target) { target_ = target; }

  // Restarts the countdown. A negative or oversized period is refused: false,
  // and the old one stays in force.
  bool SetPeriod(std::int64_t periodMs);
  void SetEnabled(bool enabled);
  std::int64_t Period() const { return period_; }
  bool Enabled() const { return enabled_; }
  // A period of 0 gives no ticks even when enabled.
  bool Ticking() const { return enabled_ && period_ > 0; }

  // The folder whose changes bring the tick forward while ticking; watched
  // afresh on every call.
  void WatchFolder(std::string folder);
  bool WatchingFolder() const { return watching_; }

  // A modal wait (a box, the chooser): no tick runs and nothing wakes the
  // program until it ends. Nests.
  void BeginWait();
  void EndWait();

  void TimerFired() override;
  void SettleElapsed() override;
  void FolderChanged() override;
  void FolderLost() override;

 private:
  bool Free() const { return !inTick_ && waits_ == 0; }
  void RunTick(bool countFromEnd);
  void StartSettle();
  void StopSettle();
  void Listen(bool on);
  void ReleaseFolder();
  // False on a refusal, which ends checking and is told to the target.
  bool Armed(const platform::Refusal& refused);
  // Brings the timer and the folder watch to what is in force. During a tick
  // only notes are taken: its end applies them.
  void Sync();

  platform::TimerBackend& timer_;
  platform::FolderWatch& folder_;
  TickTarget* target_ = nullptr;

  std::int64_t period_ = 0;
  bool enabled_ = false;
  std::int64_t armedPeriod_ = 0;  // what the timer runs now; 0 when disarmed
  bool restart_ = false;          // the next Sync starts a fresh countdown

  bool inTick_ = false;
  int waits_ = 0;

  std::string folderPath_;
  bool watching_ = false;
  bool listening_ = false;
  bool settling_ = false;
  std::int64_t settleStart_ = 0;
  bool pending_ = false;  // a change came when no tick could run
  bool lost_ = false;     // the watch failed: the next timer tick tries again
};

// Holds a modal wait for the life of a scope.
class Waiting {
 public:
  explicit Waiting(Ticker& ticker) : ticker_(ticker) { ticker_.BeginWait(); }
  // Its end sets the timer again, and a refusal there ends the program from
  // within.
  ~Waiting() { ticker_.EndWait(); }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

 private:
  Ticker& ticker_;
};

}  // namespace vardigo::engine

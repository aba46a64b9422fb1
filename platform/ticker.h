#pragma once
// The ticker Timer1 and everything that may start its tick: the repeating
// timer, and the change notification of the folder that holds the watched
// files. Whether a tick may run (one at a time, none while a box or the
// chooser waits, none while stopped) is decided here and nowhere else; the
// platform only reports that a timer fired or that the folder changed.
#include <cstdint>
#include <string>
#include <string_view>

namespace vardigo::platform {

// The window's two timers and a clock to measure the settle time by.
class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  virtual void Arm(std::uint32_t periodMs) = 0;  // repeating; (re)starts the countdown
  virtual void Disarm() = 0;
  virtual void ArmSettle(std::uint32_t ms) = 0;  // fires once
  virtual void DisarmSettle() = 0;
  virtual std::int64_t NowMs() = 0;  // monotonic
};

enum class FolderChange { None, Changed, Lost };

// The folder's change notification. Changes are kept while nobody listens
// and reported once listening resumes, so nothing made during a tick or a
// box is missed.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // Releases any earlier folder. False when the system refuses to notify.
  virtual bool Watch(std::string_view folder) = 0;
  virtual void Release() = 0;
  // While on, the next change is delivered as FolderChanged (or FolderLost).
  virtual void Listen(bool on) = 0;
  // Whether the folder changed since the last report or look, without
  // waiting; a change seen here is consumed.
  virtual FolderChange TakeChange() = 0;
};

// What the platform delivers to the ticker.
class TickEvents {
 public:
  virtual ~TickEvents() = default;
  virtual void TimerFired() = 0;
  virtual void SettleElapsed() = 0;
  virtual void FolderChanged() = 0;
  virtual void FolderLost() = 0;  // the notification can no longer watch
};

class TickTarget {
 public:
  virtual ~TickTarget() = default;
  virtual void OnTick() = 0;
};

class Ticker final : public TickEvents {
 public:
  // The largest period a Windows timer takes.
  static constexpr std::int64_t kMaxPeriod = 0x7FFFFFFF;
  // Changes made together (a rewrite, then new attributes) become one tick:
  // it waits for this much quiet after a change, but never longer in all
  // than kMaxSettleMs, so a folder that never rests still gets checked.
  static constexpr std::uint32_t kQuietMs = 15;
  static constexpr std::int64_t kMaxSettleMs = 100;

  Ticker(TimerBackend& timer, FolderWatch& folder) : timer_(timer), folder_(folder) {}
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
  // Brings the timer and the folder watch to what is in force. During a tick
  // only notes are taken: its end applies them.
  void Sync();

  TimerBackend& timer_;
  FolderWatch& folder_;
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
  ~Waiting() { ticker_.EndWait(); }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

 private:
  Ticker& ticker_;
};

}  // namespace vardigo::platform

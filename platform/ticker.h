#pragma once
// The ticker: a period in milliseconds and an enabled flag over a backend
// that only knows how to arm and disarm one repeating timer.
#include <cstdint>

namespace vardigo::platform {

class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  virtual void Arm(std::uint32_t periodMs) = 0;  // (re)starts the countdown
  virtual void Disarm() = 0;
};

class Ticker {
 public:
  // The largest period a Windows timer takes.
  static constexpr std::int64_t kMaxPeriod = 0x7FFFFFFF;

  explicit Ticker(TimerBackend& backend) : backend_(backend) {}

  // Restarts the countdown. A negative or oversized period is refused: false,
  // and the old one stays in force.
  bool SetPeriod(std::int64_t periodMs);
  void SetEnabled(bool enabled);

  std::int64_t Period() const { return period_; }
  bool Enabled() const { return enabled_; }
  // A period of 0 gives no ticks even when enabled.
  bool Ticking() const { return enabled_ && period_ > 0; }

  // Between BeginTick and EndTick, assignments only take note and the backend
  // is left alone: a timer that has just fired has already restarted its
  // countdown, so a tick that neither waits nor changes the period costs no
  // call at all. Pause disarms the backend until EndTick, which brings the
  // backend to what is then in force, counting from that moment.
  void BeginTick();
  void Pause();
  void EndTick();

 private:
  void Apply();

  TimerBackend& backend_;
  std::int64_t period_ = 0;
  bool enabled_ = false;
  std::int64_t armedPeriod_ = 0;  // what the backend runs now; 0 when disarmed
  bool inTick_ = false;
  bool restart_ = false;  // an assignment during the tick asks for a fresh countdown
};

}  // namespace vardigo::platform

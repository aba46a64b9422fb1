/*
 * Keeps the backend's timer in step with the period and the enabled flag; changes made during a
 * tick are only noted in restart_, and EndTick applies them.
 */
#include "platform/ticker.h"

namespace vardigo::platform {

bool Ticker::SetPeriod(std::int64_t periodMs) {
  if (periodMs < 0 || periodMs > kMaxPeriod) return false;
  // Setting the armed period again mid-tick leaves the countdown alone; outside a tick, Apply
  // restarts it.
  restart_ = restart_ || periodMs != armedPeriod_;
  period_ = periodMs;
  Apply();
  return true;
}

void Ticker::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  restart_ = true;
  Apply();
}

void Ticker::BeginTick() {
  inTick_ = true;
  restart_ = false;
}

void Ticker::Pause() {
  if (armedPeriod_ == 0) return;
  backend_.Disarm();
  armedPeriod_ = 0;
  // Within a tick, this makes EndTick arm the timer again.
  restart_ = true;
}

void Ticker::EndTick() {
  inTick_ = false;
  if (restart_) Apply();
}

void Ticker::Apply() {
  if (inTick_) return;
  restart_ = false;
  if (Ticking()) {
    backend_.Arm(static_cast<std::uint32_t>(period_));
    armedPeriod_ = period_;
  } else if (armedPeriod_ != 0) {
    backend_.Disarm();
    armedPeriod_ = 0;
  }
}

}  // namespace vardigo::platform

#include "platform/ticker.h"

namespace vardigo::platform {

bool Ticker::SetPeriod(std::int64_t periodMs) {
  if (periodMs < 0 || periodMs > kMaxPeriod) return false;
  period_ = periodMs;
  Apply();
  return true;
}

void Ticker::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Apply();
}

void Ticker::Apply() {
  if (Ticking()) {
    backend_.Arm(static_cast<std::uint32_t>(period_));
  } else {
    backend_.Disarm();
  }
}

}  // namespace vardigo::platform

#include "engine/ticker.h"

#include <algorithm>

namespace vardigo::engine {

bool Ticker::SetPeriod(std::int64_t periodMs) {
  if (periodMs < 0 || periodMs > kMaxPeriod) return false;
  // A timer that has just fired has restarted its countdown already: within
  // a tick only a new period needs the timer again.
  if (!inTick_ || periodMs != armedPeriod_) restart_ = true;
  period_ = periodMs;
  Sync();
  return true;
}

void Ticker::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  restart_ = true;
  lost_ = false;  // a fresh start tries a refused folder again
  Sync();
}

void Ticker::WatchFolder(std::string folder) {
  ReleaseFolder();
  StopSettle();
  pending_ = false;  // what changed in the old folder no longer matters
  lost_ = false;
  folderPath_ = std::move(folder);
  Sync();
}

void Ticker::BeginWait() {
  if (waits_++ > 0) return;
  if (armedPeriod_ != 0) {
    timer_.Disarm();
    armedPeriod_ = 0;
  }
  if (settling_) {
    StopSettle();
    pending_ = true;
  }
  Listen(false);
}

void Ticker::EndWait() {
  if (--waits_ == 0) Sync();
}

void Ticker::TimerFired() {
  // A modal loop still delivers timer messages already queued.
  if (!Ticking() || !Free()) return;
  RunTick(false);
}

void Ticker::SettleElapsed() {
  if (!settling_) return;
  settling_ = false;  // it fired once and is spent
  if (!Ticking()) return;
  if (!Free()) {
    pending_ = true;
    return;
  }
  const platform::FolderChange change =
      watching_ ? folder_.TakeChange() : platform::FolderChange::None;
  if (change == platform::FolderChange::Changed) {
    const std::int64_t left = kMaxSettleMs - (timer_.NowMs() - settleStart_);
    if (left > 0) {
      settling_ = true;
      Armed(timer_.ArmSettle(static_cast<std::uint32_t>(std::min<std::int64_t>(kQuietMs, left))));
      return;
    }
  } else if (change == platform::FolderChange::Lost) {
    ReleaseFolder();
    lost_ = true;
  }
  RunTick(true);
}

void Ticker::FolderChanged() {
  if (!listening_) return;
  Listen(false);
  if (!Ticking()) return;
  if (!Free()) {
    pending_ = true;
    return;
  }
  StartSettle();
}

void Ticker::FolderLost() {
  ReleaseFolder();
  // Watched again at the next timer tick: a folder that keeps failing must
  // not turn into a stream of ticks.
  lost_ = true;
  if (!Ticking()) return;
  // Whatever ended the watch may have touched the files.
  if (!Free()) {
    pending_ = true;
  } else if (!settling_) {
    StartSettle();
  }
}

void Ticker::RunTick(bool countFromEnd) {
  StopSettle();
  Listen(false);
  pending_ = false;
  if (!countFromEnd) lost_ = false;
  inTick_ = true;
  // A tick the timer did not start moves the next one a full period on.
  restart_ = countFromEnd;
  if (target_) target_->OnTick();
  inTick_ = false;
  Sync();
}

void Ticker::StartSettle() {
  Listen(false);
  settling_ = true;
  settleStart_ = timer_.NowMs();
  Armed(timer_.ArmSettle(kQuietMs));
}

void Ticker::StopSettle() {
  if (!settling_) return;
  timer_.DisarmSettle();
  settling_ = false;
}

void Ticker::Listen(bool on) {
  if (on == listening_) return;
  folder_.Listen(on);
  listening_ = on;
}

void Ticker::ReleaseFolder() {
  if (!watching_) return;
  Listen(false);
  folder_.Release();
  watching_ = false;
}

bool Ticker::Armed(const platform::Refusal& refused) {
  if (!refused) return true;
  // No timer means no check ever again: stopped, and said so.
  enabled_ = false;
  settling_ = false;
  Sync();
  if (target_) target_->OnTimerRefused(*refused);
  return false;
}

void Ticker::Sync() {
  if (inTick_) return;
  const bool run = Ticking();
  if (run && waits_ == 0) {
    if (restart_ || armedPeriod_ == 0) {
      if (!Armed(timer_.Arm(static_cast<std::uint32_t>(period_)))) return;
      armedPeriod_ = period_;
    }
    restart_ = false;
  } else if (armedPeriod_ != 0) {
    timer_.Disarm();
    armedPeriod_ = 0;
  }
  if (!run) {
    restart_ = false;
    StopSettle();
    pending_ = false;
    ReleaseFolder();
    return;
  }
  if (!watching_ && !lost_ && !folderPath_.empty()) {
    watching_ = folder_.Watch(folderPath_);
    // Refused: the timer checks alone, and the next timer tick asks again.
    lost_ = !watching_;
  }
  if (waits_ > 0 || settling_) return;
  if (pending_) {
    pending_ = false;
    StartSettle();
    return;
  }
  Listen(watching_);
}

}  // namespace vardigo::engine

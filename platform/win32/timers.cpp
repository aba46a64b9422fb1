#include "platform/win32/timers.h"

#include "platform/win32/text.h"

namespace vardigo::win32 {

namespace {

constexpr UINT_PTR kPeriodId = 1;
constexpr UINT_PTR kSettleId = 2;

platform::Refusal SetWindowTimer(HWND hwnd, UINT_PTR id, std::uint32_t ms) {
  // Without a window SetTimer makes a thread's timer, which fires on no window.
  if (!hwnd) return RefusalText(ERROR_INVALID_WINDOW_HANDLE);
  SetLastError(ERROR_SUCCESS);
  if (SetTimer(hwnd, id, ms, nullptr)) return {};
  return RefusalText(GetLastError());
}

}  // namespace

platform::Refusal Win32Timers::Arm(std::uint32_t periodMs) {
  return SetWindowTimer(window_, kPeriodId, periodMs);
}

void Win32Timers::Disarm() { KillTimer(window_, kPeriodId); }

platform::Refusal Win32Timers::ArmSettle(std::uint32_t ms) {
  return SetWindowTimer(window_, kSettleId, ms);
}

void Win32Timers::DisarmSettle() { KillTimer(window_, kSettleId); }

std::int64_t Win32Timers::NowMs() { return static_cast<std::int64_t>(GetTickCount64()); }

bool Win32Timers::Fired(UINT_PTR id) {
  if (id == kPeriodId) {
    if (events_) events_->TimerFired();
    return true;
  }
  if (id == kSettleId) {
    KillTimer(window_, kSettleId);  // it fires once
    if (events_) events_->SettleElapsed();
    return true;
  }
  return false;
}

}  // namespace vardigo::win32

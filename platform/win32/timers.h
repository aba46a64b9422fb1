#pragma once
// The ticker's two Windows timers on the main window: the repeating period
// and the settle time, which fires once.
#include <windows.h>

#include "platform/tick_events.h"

namespace vardigo::win32 {

class Win32Timers final : public platform::TimerBackend {
 public:
  // The window they fire on, once it exists (its LayoutWindow tells them).
  void Attach(HWND window) { window_ = window; }

  void SetTickEvents(platform::TickEvents* events) override { events_ = events; }
  platform::Refusal Arm(std::uint32_t periodMs) override;
  void Disarm() override;
  platform::Refusal ArmSettle(std::uint32_t ms) override;
  void DisarmSettle() override;
  std::int64_t NowMs() override;

  // The window's WM_TIMER: true when it was one of these.
  bool Fired(UINT_PTR id);

 private:
  HWND window_ = nullptr;
  platform::TickEvents* events_ = nullptr;
};

}  // namespace vardigo::win32

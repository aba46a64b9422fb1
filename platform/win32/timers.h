#pragma once
// The ticker's two Windows timers on the main window: the repeating period
// and the settle time, which fires once.
#include <windows.h>

#include "platform/tick_events.h"

namespace vardigo::win32 {

class Win32MainWindow;

class Win32Timers final : public platform::TimerBackend {
 public:
  // On `window`, whose handle may not exist yet.
  explicit Win32Timers(const Win32MainWindow& window) : window_(window) {}

  void SetTickEvents(platform::TickEvents* events) override { events_ = events; }
  platform::Refusal Arm(std::uint32_t periodMs) override;
  void Disarm() override;
  platform::Refusal ArmSettle(std::uint32_t ms) override;
  void DisarmSettle() override;
  std::int64_t NowMs() override;

  // The window's WM_TIMER: true when it was one of these.
  bool Fired(UINT_PTR id);

 private:
  const Win32MainWindow& window_;
  platform::TickEvents* events_ = nullptr;
};

}  // namespace vardigo::win32

#pragma once
// What the ticker (engine/ticker.h) drives and what drives it: the window's
// timers, the folder's change notification, and the events the platform
// raises from them. The Win32 layer and the fake implement these.
#include <cstdint>
#include <string_view>

#include "platform/refusal.h"

namespace vardigo::platform {

class TickEvents;

// The window's two timers and a clock to measure the settle time by.
class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  virtual void SetTickEvents(TickEvents* events) = 0;  // where the timers fire
  virtual Refusal Arm(std::uint32_t periodMs) = 0;     // repeating; (re)starts the countdown
  virtual void Disarm() = 0;
  virtual Refusal ArmSettle(std::uint32_t ms) = 0;  // fires once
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
  virtual void SetEvents(TickEvents* events) = 0;  // where changes are delivered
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

}  // namespace vardigo::platform

#pragma once
// kernel32's change notifications, which platform::PathWatch opens on the
// watched folder and each folder above it. The message loop waits on their
// handles together with the window messages; a handle keeps a change made
// while nobody waits, so a change during a tick or a box is not lost.
#include <windows.h>

#include "platform/path_watch.h"

namespace vardigo::win32 {

static_assert(platform::PathWatch::kMaxNotifications == MAXIMUM_WAIT_OBJECTS - 1,
              "one wait holds the notifications and the window messages");

class Win32Notifications final : public platform::Notifications {
 public:
  Id Open(std::string_view folder, Scope scope) override;
  void Close(Id id) override;
  std::size_t FirstFired(const Id* ids, std::size_t count) override;
  bool Rearm(Id id) override;
};

}  // namespace vardigo::win32

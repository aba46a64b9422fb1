#pragma once
// The watched folder's change notifications on the real kernel32: the folder
// itself and each ancestor, by path (platform/path_watch.h). The message loop
// waits on their handles together with the window messages; a handle keeps a
// change made while nobody waits, so a change during a tick or a box is not
// lost.
#include <windows.h>

#include <vector>

#include "platform/path_watch.h"

namespace vardigo::win32 {

class Win32Notifications final : public platform::Notifications {
 public:
  Id Open(std::string_view folder, Scope scope) override;
  void Close(Id id) override;
  std::size_t FirstFired(const Id* ids, std::size_t count) override;
  bool Rearm(Id id) override;
  DWORD LastError() const { return lastError_; }  // of the last Open refused

 private:
  DWORD lastError_ = 0;
};

class Win32FolderWatch final : public platform::FolderWatch {
 public:
  static_assert(platform::PathWatch::kMaxNotifications == MAXIMUM_WAIT_OBJECTS - 1,
                "one wait holds the notifications and the window messages");

  void SetEvents(platform::TickEvents* events) override { path_.SetEvents(events); }

  bool Watch(std::string_view folder) override;
  void Release() override { path_.Release(); }
  void Listen(bool on) override { path_.Listen(on); }
  platform::FolderChange TakeChange() override { return path_.TakeChange(); }

  // What the message loop waits on besides messages: none while nobody listens.
  const std::vector<HANDLE>& WaitHandles() const { return path_.WaitIds(); }
  // A wait on WaitHandles() ended other than by a message.
  void Signalled() { path_.Signalled(); }
  std::size_t Held() const { return path_.Held(); }
  // Why the last Watch was refused, when nothing on the path could be
  // watched (a Windows error code); 0 after one that was not. The ticker
  // falls back on the timer alone either way.
  DWORD Refusal() const { return refusal_; }

 private:
  DWORD refusal_ = 0;
  Win32Notifications notifications_;
  platform::PathWatch path_{notifications_};
};

}  // namespace vardigo::win32

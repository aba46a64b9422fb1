#pragma once
// The watched folder's change notification. The message loop waits on its
// handle together with the window messages; the handle keeps a change made
// while nobody waits, so a change during a tick or a box is not lost.
#include <windows.h>

#include "platform/tick_events.h"

namespace vardigo::win32 {

class Win32FolderWatch final : public platform::FolderWatch {
 public:
  Win32FolderWatch() = default;
  ~Win32FolderWatch() override { Release(); }
  Win32FolderWatch(const Win32FolderWatch&) = delete;
  Win32FolderWatch& operator=(const Win32FolderWatch&) = delete;

  void SetEvents(platform::TickEvents* events) override { events_ = events; }

  bool Watch(std::string_view folder) override;
  void Release() override;
  void Listen(bool on) override { listening_ = on; }
  platform::FolderChange TakeChange() override;

  // What the message loop waits on besides messages: null while nobody listens.
  HANDLE WaitHandle() const { return listening_ ? handle_ : nullptr; }
  // The wait on WaitHandle() ended other than by a message.
  void Signalled();
  // Why the last Watch was refused (a Windows error code); 0 after one that
  // was not. The ticker falls back on the timer alone either way.
  DWORD Refusal() const { return refusal_; }

 private:
  HANDLE handle_ = nullptr;
  DWORD refusal_ = 0;
  bool listening_ = false;
  platform::TickEvents* events_ = nullptr;
};

}  // namespace vardigo::win32

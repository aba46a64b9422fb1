#include "platform/win32/folder_watch.h"

#include "platform/win32/text.h"

namespace vardigo::win32 {

namespace {

// Everything a check compares, and a watched name coming or going. A
// directory of that name counts as present, so its name changes too.
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                           FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;

}  // namespace

bool Win32FolderWatch::Watch(std::string_view folder) {
  Release();
  HANDLE handle = FindFirstChangeNotificationW(SystemPath(folder).c_str(), FALSE, kChanges);
  if (handle == INVALID_HANDLE_VALUE) {
    refusal_ = GetLastError();
    return false;
  }
  refusal_ = 0;
  handle_ = handle;
  return true;
}

void Win32FolderWatch::Release() {
  listening_ = false;
  if (!handle_) return;
  FindCloseChangeNotification(handle_);
  handle_ = nullptr;
}

platform::FolderChange Win32FolderWatch::TakeChange() {
  if (!handle_) return platform::FolderChange::None;
  const DWORD state = WaitForSingleObject(handle_, 0);
  if (state == WAIT_TIMEOUT) return platform::FolderChange::None;
  if (state == WAIT_OBJECT_0 && FindNextChangeNotification(handle_)) {
    return platform::FolderChange::Changed;
  }
  return platform::FolderChange::Lost;
}

void Win32FolderWatch::Signalled() {
  if (!events_ || !handle_) return;
  // Asking for the next change also tells whether the handle still watches:
  // a folder that went away, or a handle the wait refused, fails here.
  if (FindNextChangeNotification(handle_)) {
    events_->FolderChanged();
  } else {
    events_->FolderLost();
  }
}

}  // namespace vardigo::win32

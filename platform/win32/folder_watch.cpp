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

platform::Notifications::Id Win32Notifications::Open(std::string_view folder, Scope scope) {
  const DWORD filter = scope == Scope::Folder ? kChanges : FILE_NOTIFY_CHANGE_DIR_NAME;
  HANDLE handle =
      FindFirstChangeNotificationW(SystemPath(folder).c_str(), scope == Scope::NamesBelow, filter);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

void Win32Notifications::Close(Id id) { FindCloseChangeNotification(id); }

// A handle the wait refuses counts as fired: asking for the next change then
// tells that it no longer watches.
std::size_t Win32Notifications::FirstFired(const Id* ids, std::size_t count) {
  if (count == 0) return 0;
  const DWORD woke = WaitForMultipleObjects(static_cast<DWORD>(count), ids, FALSE, 0);
  if (woke == WAIT_TIMEOUT) return count;
  if (woke < WAIT_OBJECT_0 + count) return woke - WAIT_OBJECT_0;
  // Refused as a whole: find the one to blame.
  std::size_t i = 0;
  while (i < count && WaitForSingleObject(ids[i], 0) == WAIT_TIMEOUT) ++i;
  return i;
}

bool Win32Notifications::Rearm(Id id) { return FindNextChangeNotification(id) != FALSE; }

}  // namespace vardigo::win32

// The floor under every "change to box" figure: a program that only waits
// for the folder's change notification. Each time it wakes it sets the
// driver's event, then asks for the next change.
//   bench_floor.exe FOLDER EVENT   sets EVENT once when watching, then at every change
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HANDLE woke = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
  if (!woke) return 2;
  // The changes Vardigo asks for.
  HANDLE watch = FindFirstChangeNotificationW(
      argv[1], FALSE,
      FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES |
          FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION);
  if (watch == INVALID_HANDLE_VALUE) return 1;
  SetEvent(woke);
  while (WaitForSingleObject(watch, INFINITE) == WAIT_OBJECT_0) {
    SetEvent(woke);
    if (!FindNextChangeNotification(watch)) return 1;
  }
  return 1;
}

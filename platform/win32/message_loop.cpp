#include "platform/win32/message_loop.h"

namespace vardigo::win32 {

void RunMessageLoop(Win32FolderWatch& folderWatch, const Win32MainWindow& mainWindow,
                    const Win32ListWindow& listWindow) {
  MSG msg;
  for (;;) {
    // One thread: while checking listens to the folder, its notification
    // and the messages are waited for together.
    if (HANDLE folder = folderWatch.WaitHandle()) {
      const DWORD woke =
          MsgWaitForMultipleObjectsEx(1, &folder, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (woke != WAIT_OBJECT_0 + 1) {
        folderWatch.Signalled();
        continue;
      }
      if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
      if (msg.message == WM_QUIT) break;
    } else if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      break;
    }
    // Tab and the like: the dialog manager acts on keys only, and asking
    // which window is active is a system call that a timer message need not
    // pay for.
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    HWND active = key ? GetActiveWindow() : nullptr;
    if (active && (active == mainWindow.Hwnd() || active == listWindow.Hwnd()) &&
        IsDialogMessageW(active, &msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace vardigo::win32

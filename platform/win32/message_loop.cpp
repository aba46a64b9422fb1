#include "platform/win32/message_loop.h"

namespace vardigo::win32 {

void RunMessageLoop(Win32FolderWatch& folderWatch, const Win32MainWindow& mainWindow,
                    const Win32ListWindow& listWindow) {
  MSG msg;
  for (;;) {
    // One thread: while checking listens to the folder, its notifications
    // (the folder's and its ancestors') and the messages are waited for
    // together.
    if (const auto& folder = folderWatch.WaitHandles(); !folder.empty()) {
      const DWORD count = static_cast<DWORD>(folder.size());
      const DWORD woke = MsgWaitForMultipleObjectsEx(count, folder.data(), INFINITE, QS_ALLINPUT,
                                                     MWMO_INPUTAVAILABLE);
      if (woke != WAIT_OBJECT_0 + count) {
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
    // Wine gives a key to the window that had the keyboard when it was typed,
    // which may be one hidden since (Esc on the event list with the main
    // window in the tray): a window nobody sees takes no key.
    if (key && !IsWindowVisible(GetAncestor(msg.hwnd, GA_ROOT))) continue;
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

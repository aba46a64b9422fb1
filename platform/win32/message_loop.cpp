#include "platform/win32/message_loop.h"

#include "platform/win32/front.h"

namespace vardigo::win32 {

void RunMessageLoop(platform::PathWatch& path, const Win32MainWindow& mainWindow,
                    const Win32ListWindow& listWindow) {
  MSG msg;
  for (;;) {
    // One thread: while checking listens to the folder, its notifications
    // (the folder's and its ancestors') and the messages are waited for
    // together.
    if (const auto handles = path.WaitIds(); !handles.empty()) {
      const DWORD count = static_cast<DWORD>(handles.size());
      const DWORD woke = MsgWaitForMultipleObjectsEx(count, handles.data(), INFINITE, QS_ALLINPUT,
                                                     MWMO_INPUTAVAILABLE);
      if (woke != WAIT_OBJECT_0 + count) {
        path.Signalled();
        continue;
      }
      if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
      if (msg.message == WM_QUIT) break;
    } else if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      break;
    }
    if (KeyForAWindowNobodySees(msg)) continue;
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

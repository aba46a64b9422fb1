#pragma once
// The program's one thread: window messages and the watched path's change
// notifications, waited for together.
#include "platform/path_watch.h"
#include "platform/win32/form_window.h"

namespace vardigo::win32 {

// Until WM_QUIT. `path` holds kernel32's change notifications
// (Win32Notifications). Keys go to the dialog manager of whichever of our two
// windows is active.
void RunMessageLoop(platform::PathWatch& path, const Win32MainWindow& mainWindow,
                    const Win32ListWindow& listWindow);

}  // namespace vardigo::win32

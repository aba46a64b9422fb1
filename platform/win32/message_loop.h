#pragma once
// The program's one thread: window messages and the watched folder's
// notification, waited for together.
#include "platform/win32/folder_watch.h"
#include "platform/win32/form_window.h"

namespace vardigo::win32 {

// Until WM_QUIT. Keys go to the dialog manager of whichever of our two
// windows is active.
void RunMessageLoop(Win32FolderWatch& folderWatch, const Win32MainWindow& mainWindow,
                    const Win32ListWindow& listWindow);

}  // namespace vardigo::win32

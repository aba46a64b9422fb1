// Vardigo's entry point: protects the DLL search, builds the program on the
// real platform, and runs the message loop. The process ends inside a
// handler, never here.
#include <windows.h>

#include "platform/win32/dialogs.h"
#include "platform/win32/entry_points.h"
#include "platform/win32/file_system.h"
#include "platform/win32/folder_watch.h"
#include "platform/win32/form_window.h"
#include "platform/win32/icons.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/process.h"
#include "platform/win32/random.h"
#include "platform/win32/tray.h"
#include "ui/layout.h"
#include "ui/program.h"

namespace {

using namespace vardigo;

// Windows looks for a DLL that is not a known DLL beside the .exe first, and
// a tray tool is often started from a downloads folder.
bool LoadDllsFromSystemFolderOnly() {
  const auto set = win32::SetDefaultDllDirectoriesEntry();
  if (set && set(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  SetDllDirectoryW(L"");  // there, at least drop the current directory
  return false;
}

void StartCommonControls(bool systemFolderOnly) {
  const auto init =
      win32::InitCommonControlsExEntry(systemFolderOnly ? LOAD_LIBRARY_SEARCH_SYSTEM32 : 0);
  if (!init) return;
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  init(&controls);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // First: until here only kernel32 and msvcrt are loaded; user32, gdi32,
  // shell32 and comdlg32 are bound on their first call (cmake/DelayImports.cmake).
  const bool systemFolderOnly = LoadDllsFromSystemFolderOnly();
  StartCommonControls(systemFolderOnly);

  const win32::AppIcons icons = win32::LoadAppIcons(instance, 1);
  win32::Win32MainWindow mainWindow(instance, ui::kForm1Spec, icons.largeIcon, icons.smallIcon);
  win32::Win32ListWindow listWindow(instance, ui::kForm2Spec, ui::form2::List, icons.largeIcon,
                                    icons.smallIcon);
  win32::Win32FileSystem files;
  win32::Win32MessageBoxes boxes;
  win32::Win32FileChooser dialog(ui::kDialogSettings, mainWindow);
  win32::Win32FolderWatch folderWatch;
  win32::Win32Tray tray;
  platform::ClockRandom random(&win32::PerformanceTicks);
  win32::Win32Process process;
  ui::Program program({.files = files,
                       .boxes = boxes,
                       .dialog = dialog,
                       .timer = mainWindow,  // the window's own timers
                       .folderWatch = folderWatch,
                       .tray = tray,
                       .window = mainWindow,
                       .listWindow = listWindow,
                       .random = random,
                       .process = process});

  program.Start();
  win32::RunMessageLoop(folderWatch, mainWindow, listWindow);
  ExitProcess(0);
}

// Vardigo's entry point: protects the DLL search, builds the program on the
// real platform, and runs the message loop. The process ends inside a
// handler, never here.
#include <windows.h>

#include "app/win32_parts.h"
#include "platform/win32/dll_search.h"
#include "platform/win32/entry_points.h"
#include "platform/win32/message_loop.h"
#include "ui/program.h"

namespace {

using namespace vardigo;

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
  const bool systemFolderOnly = win32::LoadDllsFromSystemFolderOnly();
  StartCommonControls(systemFolderOnly);

  app::Win32Parts parts(instance);
  ui::Program program(parts.Parts());
  program.Start();
  win32::RunMessageLoop(parts.folderWatch, parts.mainWindow, parts.listWindow);
  ExitProcess(0);
}

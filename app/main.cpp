// Vardigo's entry point: builds the real platform, hands it to the ui, and
// runs the message loop. The process ends inside a handler, never here.
#include <windows.h>
#include <commctrl.h>

#include "engine/watch.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/file_system.h"
#include "platform/win32/form_window.h"
#include "platform/win32/process.h"
#include "platform/win32/tray.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/layout.h"

namespace {

using namespace vardigo;

HICON LoadAppIcon(HINSTANCE instance) {
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HICON icon = LoadAppIcon(instance);

  // The process's single instances.
  engine::WatchState state;
  platform::NotifyIconData trayIcon;

  win32::Win32FileSystem files;
  win32::Win32MessageBoxes boxes;
  win32::Win32FileChooser dialog(ui::kDialogSettings);
  win32::Win32Tray tray;
  win32::Win32Process process;
  platform::ClockRandom random(&win32::PerformanceTicks);

  win32::Win32MainWindow mainWindow(instance, ui::kForm1Spec, icon);
  win32::Win32ListWindow listWindow(instance, ui::kForm2Spec, ui::form2::List, icon);
  platform::Ticker timer1(mainWindow);

  ui::Form2 form2(listWindow);
  ui::Form1 form1({files, boxes, dialog, timer1, tray, mainWindow, form2, random, process}, state,
                  trayIcon);
  mainWindow.SetEvents(&form1);
  listWindow.SetEvents(&form2);

  mainWindow.Create();
  dialog.SetOwner(mainWindow.Hwnd());
  form1.Load();

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    HWND active = GetActiveWindow();
    if (active && (active == mainWindow.Hwnd() || active == listWindow.Hwnd()) &&
        IsDialogMessageW(active, &msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  ExitProcess(0);
}

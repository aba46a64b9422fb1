#pragma once
// Vardigo on Windows: each platform part, Windows' own, made for the
// program's two windows; what app/main.cpp and the benchmark build the
// program on.
#include <windows.h>

#include "platform/path_watch.h"
#include "platform/random.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/file_system.h"
#include "platform/win32/folder_watch.h"
#include "platform/win32/form_window.h"
#include "platform/win32/icons.h"
#include "platform/win32/process.h"
#include "platform/win32/random.h"
#include "platform/win32/timers.h"
#include "platform/win32/tray.h"
#include "ui/platform_parts.h"

namespace vardigo::app {

struct Win32Parts {
  explicit Win32Parts(HINSTANCE instance);
  Win32Parts(const Win32Parts&) = delete;
  Win32Parts& operator=(const Win32Parts&) = delete;

  // The record the program is wired from.
  ui::PlatformParts Parts();

  win32::AppIcons icons;
  win32::Win32MainWindow mainWindow;
  win32::Win32ListWindow listWindow;
  win32::Win32Timers timers;
  win32::Win32FileSystem files;
  win32::Win32MessageBoxes boxes;
  win32::Win32FileChooser dialog;
  win32::Win32Notifications notifications;
  platform::PathWatch folderWatch;
  win32::Win32Tray tray;
  platform::ClockRandom random;
  win32::Win32Process process;
};

}  // namespace vardigo::app

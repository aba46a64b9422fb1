#pragma once
// What the program is built on: Windows' parts in app/, the fake's in the
// unit tests. The one record of them that the wiring and Form1 share.
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/tick_events.h"
#include "platform/tray.h"
#include "platform/window.h"

namespace vardigo::ui {

struct PlatformParts {
  platform::FileSystem& files;
  platform::MessageBoxes& boxes;
  platform::FileChooser& dialog;
  platform::TimerBackend& timer;
  platform::FolderWatch& folderWatch;
  platform::Tray& tray;
  platform::MainWindow& window;
  platform::ListWindow& listWindow;
  platform::Random& random;
  platform::Process& process;
};

}  // namespace vardigo::ui

/*
 * Builds the Windows parts in dependency order, finishes wiring the windows, then gathers the
 * parts into one record.
 */
#include "app/win32_parts.h"

#include "app/resources.h"
#include "ui/layout.h"

namespace vardigo::app {

// Members initialize in the header's declaration order: icons must stay ahead of both windows,
// mainWindow ahead of boxes and dialog, notifications ahead of folderWatch.
Win32Parts::Win32Parts(HINSTANCE instance)
    : icons(win32::LoadAppIcons(instance, kIconId)),
      mainWindow(instance, ui::kForm1Spec, icons.largeIcon, icons.smallIcon),
      listWindow(instance, ui::kForm2Spec, ui::form2::List, icons.largeIcon, icons.smallIcon),
      boxes(mainWindow),
      dialog(ui::kDialogSettings, mainWindow),
      folderWatch(notifications),
      random(&win32::PerformanceTicks) {
  // Not a constructor argument: timers is declared after mainWindow, so it is constructed later.
  mainWindow.SetTimers(&timers);
  mainWindow.SetIcons(instance, kIconId);
  listWindow.SetIcons(instance, kIconId);
}

ui::PlatformParts Win32Parts::Parts() {
  return {.files = files,
          .boxes = boxes,
          .dialog = dialog,
          .timer = timers,
          .folderWatch = folderWatch,
          .tray = tray,
          .window = mainWindow,
          .listWindow = listWindow,
          .random = random,
          .process = process};
}

}  // namespace vardigo::app

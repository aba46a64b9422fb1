#pragma once
// The main window's behaviour: the load sequence, every handler, the watch
// cycle's start/stop and tick, and the trip to the notification area.
#include <string_view>

#include "engine/file_check.h"
#include "engine/watch.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/ticker.h"
#include "platform/tray.h"
#include "platform/window.h"
#include "ui/form2.h"

namespace vardigo::ui {

struct Form1Services {
  platform::FileSystem& files;
  platform::MessageBoxes& boxes;
  platform::FileChooser& dialog;
  platform::Ticker& Timer1;
  platform::Tray& tray;
  platform::MainWindow& window;
  Form2& form2;
  platform::Random& random;
  platform::Process& process;
};

class Form1 : public platform::FormEvents, public engine::Reporter {
 public:
  Form1(const Form1Services& services, engine::WatchState& state,
        platform::NotifyIconData& trayIcon)
      : s_(services), state_(state), trayIcon_(trayIcon) {}

  // Runs at start-up and on every "Change Location".
  void Load();

  void OnClick(int control) override;
  void OnCloseBox() override;
  void OnResize() override;
  void OnPointerMove(double xTwips, double twipsPerPixel) override;
  void OnTick() override;
  void OnShellRestart() override;

  void ReportAttack(std::string_view text) override;
  void ReportDeletion(std::string_view text) override;

 private:
  void StartStop();
  bool ParseInterval();
  void ApplyPeriod();
  void StopSequence();
  void RestoreFromTray();
  void AddIcon();
  void RemoveIcon();
  void Report(std::string_view text, std::string_view title);

  Form1Services s_;
  engine::WatchState& state_;
  platform::NotifyIconData& trayIcon_;
  bool iconShown_ = false;
  // A tick waits on message boxes, and the chooser is modal too; the modal
  // loops still deliver timer messages, which must not start another tick.
  bool ticking_ = false;
  bool choosing_ = false;
};

}  // namespace vardigo::ui

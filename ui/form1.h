#pragma once
// The main window's behaviour. form1.cpp: the load sequence, the simple
// handlers and the two alert operations; watch_cycle.cpp: Start/Stop and the
// tick; tray_minimize.cpp: the trip to the notification area and back.
#include <string_view>

#include "engine/file_check.h"
#include "engine/ticker.h"
#include "engine/watch.h"
#include "platform/tray.h"
#include "ui/form2.h"
#include "ui/platform_parts.h"

namespace vardigo::ui {

class Form1 : public platform::FormEvents, public engine::TickTarget, public engine::Reporter {
 public:
  Form1(const PlatformParts& platform, engine::Ticker& Timer1, Form2& form2,
        engine::WatchState& state, platform::NotifyIconData& trayIcon)
      : platform_(platform), Timer1_(Timer1), form2_(form2), state_(state), trayIcon_(trayIcon) {}

  // Runs at start-up and on every "Change Location".
  void Load();

  void OnClick(int control) override;
  void OnCloseBox() override;
  void OnResize() override;
  void OnPointerMove(double xTwips, double twipsPerPixel) override;
  void OnTick() override;
  void OnTimerRefused(std::string_view message) override;
  void OnShellRestart() override;
  void OnEndSession() override;

  bool ReportAttack(std::string_view text) override;
  bool ReportDeletion(std::string_view text) override;

  // The one way out when Windows will not make a window or set a timer: a
  // box with `what` and Windows' own words, then the end, as by the close box.
  void Fail(std::string_view what, std::string_view message);

 private:
  void Require(const platform::Refusal& refused, std::string_view what) {
    if (refused) Fail(what, *refused);
  }
  void End();
  void StartStop();
  bool ParseInterval();
  void ApplyPeriod();
  // The one road to both watched files, program file first: a check at a
  // tick, or the baselines at the choice.
  enum class Reading { Check, Baseline };
  void ReadBothFiles(Reading reading);
  void ReadFile(engine::WatchedFile file, const std::string& path, Reading reading);
  void StopSequence();
  void RestoreFromTray();
  void AddIcon();
  void RemoveIcon();
  bool Report(std::string_view text, std::string_view title);
  // Every box goes through here: while it waits no tick runs and nothing
  // wakes the program.
  bool Box(std::string_view text, platform::BoxStyle style, std::string_view title = {},
           platform::Handle owner = 0);

  PlatformParts platform_;
  engine::Ticker& Timer1_;
  Form2& form2_;
  engine::WatchState& state_;
  platform::NotifyIconData& trayIcon_;
  bool iconShown_ = false;
};

}  // namespace vardigo::ui

#pragma once
// The program's one wiring: Form1, Form2 and the ticker Timer1, with the
// single instances they share, built on the platform handed in (Windows' in
// app/main.cpp, the fake's in the unit tests).
#include "engine/ticker.h"
#include "engine/watch.h"
#include "platform/tray.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/platform_parts.h"

namespace vardigo::ui {

class Program {
 public:
  explicit Program(const PlatformParts& parts);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The main window, then the load sequence. A window Windows will not make
  // is said so, and the end.
  void Start();

  // The process's single instances.
  engine::WatchState state;
  platform::NotifyIconData trayIcon;
  engine::Ticker Timer1;
  Form2 form2;
  Form1 form1;

 private:
  platform::MainWindow& window_;
};

}  // namespace vardigo::ui

/*
 * Builds the ticker and both forms on one platform and connects their events, so that Start can
 * create the window and run the load sequence.
 */
#include "ui/program.h"

#include "ui/layout.h"

namespace vardigo::ui {

Program::Program(const PlatformParts& p)
    : Timer1(p.timer, p.folderWatch),
      form2(p.listWindow),
      form1(p, Timer1, form2, state, trayIcon),
      window_(p.window) {
  // Connected only now, when every receiver has been constructed.
  p.window.SetEvents(&form1);
  p.listWindow.SetEvents(&form2);
  Timer1.SetTarget(&form1);
  p.timer.SetTickEvents(&Timer1);
  p.folderWatch.SetEvents(&Timer1);
}

void Program::Start() {
  if (auto refused = window_.Create()) form1.Fail(text::kWindowRefused, *refused);
  form1.Load();
}

}  // namespace vardigo::ui

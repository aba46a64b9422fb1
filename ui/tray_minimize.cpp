// The trip to the notification area: a minimized main window hides behind
// the icon, and releasing a button on the icon brings it back.
#include <cmath>
#include <cstdint>

#include "ui/form1.h"
#include "ui/sys_tray.h"

namespace vardigo::ui {

namespace {

std::int32_t RoundHalfEven(double x) {
  const double floor = std::floor(x);
  const double diff = x - floor;
  double result = floor;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) result += 1.0;
  return static_cast<std::int32_t>(result);
}

}  // namespace

void Form1::OnResize() {
  BuildTrayTip(trayIcon_, platform_.random);
  if (platform_.window.State() == platform::WindowState::Minimized) {
    platform_.window.Hide();
    AddIcon();
  }
}

void Form1::OnPointerMove(double xTwips, double twipsPerPixel) {
  const std::int32_t code = RoundHalfEven(twipsPerPixel > 0 ? xTwips / twipsPerPixel : xTwips);
  if (code != platform::kTrayLeftButtonUp && code != platform::kTrayLeftButtonDoubleClick &&
      code != platform::kTrayRightButtonUp) {
    return;
  }
  // The same x from the pointer crossing the window itself: a window on the
  // desktop already keeps the keyboard, its place and its stacking.
  if (platform_.window.Visible() && platform_.window.State() == platform::WindowState::Normal) {
    return;
  }
  RestoreFromTray();
}

void Form1::RestoreFromTray() {
  platform_.window.SetState(platform::WindowState::Normal);
  platform_.window.BringToFront();
  platform_.window.Show();
  RemoveIcon();
}

void Form1::OnShellRestart() {
  // A new shell has an empty notification area.
  if (iconShown_) AddIcon();
}

void Form1::AddIcon() {
  // The window's icon as it is now: drawn for the DPI the window moved to.
  trayIcon_.hIcon = platform_.window.IconHandle();
  platform_.tray.Notify(platform::TrayMessage::Add, trayIcon_);
  iconShown_ = true;
}

void Form1::RemoveIcon() {
  platform_.tray.Notify(platform::TrayMessage::Delete, trayIcon_);
  iconShown_ = false;
}

}  // namespace vardigo::ui

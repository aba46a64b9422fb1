/*
 * Fills the notification-area record from the main window and writes its tooltip around two fresh
 * random numbers.
 */
#include "ui/sys_tray.h"

#include <algorithm>
#include <cmath>

namespace vardigo::ui {

namespace {
// Integer part of (limit * r + 1), held to 1..limit whatever r rounds to.
long Draw(platform::Random& random, long limit) {
  random.Reseed();
  const double r = random.Next();
  // With limit 9992903, r = 0 gives 1 and r = 0.5 gives 4996452; r = 1 would give limit + 1, which
  // the clamp brings back.
  const long n = static_cast<long>(std::floor(static_cast<double>(limit) * r + 1.0));
  return std::clamp(n, 1L, limit);
}
}  // namespace

void FillTrayIcon(platform::NotifyIconData& icon, const platform::MainWindow& window) {
  icon.cbSize = platform::kTrayRecordSize;
  icon.hWnd = window.WindowHandle();
  icon.uID = 1;
  icon.uFlags = platform::kTrayHasMessage | platform::kTrayHasIcon | platform::kTrayHasTip;
  icon.uCallbackMessage = platform::kTrayCallbackMessage;
  icon.hIcon = window.IconHandle();
}

void BuildTrayTip(platform::NotifyIconData& icon, platform::Random& random) {
  const long n1 = Draw(random, 9992903);
  const long n2 = Draw(random, 9999299);
  std::string tip(1, ' ');
  tip.append(std::to_string(n1)).append("-Vardigo-").append(std::to_string(n2));
  tip.append(1, ' ').append(1, '\0');
  // Blanks wipe what a longer earlier tip left. The copy checks no bounds: szTip must hold 26
  // characters, two seven-digit numbers included.
  icon.szTip.fill(' ');
  std::copy(tip.begin(), tip.end(), icon.szTip.begin());
}
}  // namespace vardigo::ui

#pragma once
// Filling the notification-area record and its randomised tooltip.
#include "platform/random.h"
#include "platform/tray.h"
#include "platform/window.h"

namespace vardigo::ui {

void FillTrayIcon(platform::NotifyIconData& icon, const platform::MainWindow& window);

// " N1-Vardigo-N2 " and a NUL, left-justified in szTip, blanks after.
void BuildTrayTip(platform::NotifyIconData& icon, platform::Random& random);

}  // namespace vardigo::ui

/*
 * Implements the tray interface by passing each message to the Windows shell.
 */
#pragma once
#include "platform/tray.h"

namespace vardigo::win32 {

class Win32Tray final : public platform::Tray {
 public:
  bool Notify(platform::TrayMessage message, const platform::NotifyIconData& data) override;
};

}  // namespace vardigo::win32

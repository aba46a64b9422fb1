#pragma once
// The notification-area record in the core's terms. The Win32 layer lays it
// out as the 88-byte ANSI NOTIFYICONDATA for Shell_NotifyIconA.
#include <array>
#include <cstdint>

#include "platform/window.h"

namespace vardigo::platform {

// The first, 88-byte form of NOTIFYICONDATAA, which every shell accepts.
inline constexpr std::uint32_t kTrayRecordSize = 88;

struct NotifyIconData {
  std::uint32_t cbSize = 0;
  Handle hWnd = 0;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  Handle hIcon = 0;
  std::array<char, 64> szTip{};
};

enum class TrayMessage : std::uint32_t { Add = 0, Delete = 2 };

class Tray {
 public:
  virtual ~Tray() = default;
  // Shell_NotifyIconA: whether the shell took the record. The program itself
  // goes on either way.
  virtual bool Notify(TrayMessage message, const NotifyIconData& data) = 0;
};

}  // namespace vardigo::platform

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

// What a record carries, by Windows' values (held to windows.h in
// platform/win32/tray.cpp, as the messages and the callback).
inline constexpr std::uint32_t kTrayHasMessage = 0x1;  // NIF_MESSAGE
inline constexpr std::uint32_t kTrayHasIcon = 0x2;     // NIF_ICON
inline constexpr std::uint32_t kTrayHasTip = 0x4;      // NIF_TIP

// What the shell sends the window for the mouse over the icon: the window's
// own mouse-move message, with the mouse's message in place of its x.
inline constexpr std::uint32_t kTrayCallbackMessage = 512;       // WM_MOUSEMOVE
inline constexpr std::int32_t kTrayLeftButtonUp = 514;           // WM_LBUTTONUP
inline constexpr std::int32_t kTrayLeftButtonDoubleClick = 515;  // WM_LBUTTONDBLCLK
inline constexpr std::int32_t kTrayRightButtonUp = 517;          // WM_RBUTTONUP

enum class TrayMessage : std::uint32_t { Add = 0, Delete = 2 };  // NIM_ADD, NIM_DELETE

class Tray {
 public:
  virtual ~Tray() = default;
  // Shell_NotifyIconA: whether the shell took the record. The program itself
  // goes on either way.
  virtual bool Notify(TrayMessage message, const NotifyIconData& data) = 0;
};

}  // namespace vardigo::platform

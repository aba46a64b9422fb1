#include "platform/win32/tray.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

namespace vardigo::win32 {

namespace {

// NOTIFYICONDATAA as the portable record gives it.
struct TrayRecord {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[64];
};
static_assert(sizeof(TrayRecord) == NOTIFYICONDATAA_V1_SIZE);
static_assert(sizeof(TrayRecord) == platform::kTrayRecordSize,
              "the tray record is the 32-bit, 88-byte form");
static_assert(platform::kTrayHasMessage == NIF_MESSAGE);
static_assert(platform::kTrayHasIcon == NIF_ICON);
static_assert(platform::kTrayHasTip == NIF_TIP);
static_assert(platform::kTrayCallbackMessage == WM_MOUSEMOVE);
static_assert(platform::kTrayLeftButtonUp == WM_LBUTTONUP);
static_assert(platform::kTrayLeftButtonDoubleClick == WM_LBUTTONDBLCLK);
static_assert(platform::kTrayRightButtonUp == WM_RBUTTONUP);
static_assert(static_cast<DWORD>(platform::TrayMessage::Add) == NIM_ADD);
static_assert(static_cast<DWORD>(platform::TrayMessage::Delete) == NIM_DELETE);

}  // namespace

bool Win32Tray::Notify(platform::TrayMessage message, const platform::NotifyIconData& data) {
  TrayRecord record{};
  record.cbSize = data.cbSize;
  record.hWnd = reinterpret_cast<HWND>(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = reinterpret_cast<HICON>(data.hIcon);
  std::copy(data.szTip.begin(), data.szTip.end(), record.szTip);
  return Shell_NotifyIconA(static_cast<DWORD>(message),
                           reinterpret_cast<NOTIFYICONDATAA*>(&record)) != FALSE;
}

}  // namespace vardigo::win32

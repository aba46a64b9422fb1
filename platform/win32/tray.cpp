#include "platform/win32/tray.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

namespace vardigo::win32 {

namespace {

// The first, 88-byte form of NOTIFYICONDATAA, which every shell accepts.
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
static_assert(sizeof(void*) != 4 || sizeof(TrayRecord) == 88);

}  // namespace

void Win32Tray::Notify(platform::TrayMessage message, const platform::NotifyIconData& data) {
  TrayRecord record{};
  record.cbSize = data.cbSize;
  record.hWnd = reinterpret_cast<HWND>(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = reinterpret_cast<HICON>(data.hIcon);
  std::copy(data.szTip.begin(), data.szTip.end(), record.szTip);
  Shell_NotifyIconA(static_cast<DWORD>(message), reinterpret_cast<NOTIFYICONDATAA*>(&record));
}

}  // namespace vardigo::win32

// The notification-area record as the shell takes it: the real main window,
// hidden, and an icon of one colour, added and removed through Win32Tray.
// Under Wine the shell is the explorer of the fixture's virtual desktop,
// started with the first window of the prefix; without it no record is taken.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "import_hook.h"
#include "platform/random.h"
#include "platform/win32/form_window.h"
#include "platform/win32/random.h"
#include "platform/win32/tray.h"
#include "shell_tray.h"
#include "ui/layout.h"
#include "ui/sys_tray.h"

namespace {

using namespace vardigo;

constexpr COLORREF kIconColour = RGB(255, 0, 255);
constexpr DWORD kShellWaitMs = 10000;

// 32 x 32, every pixel one colour, so the shell's drawing of it can be told.
HICON SolidIcon(COLORREF colour) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 32;
  info.bmiHeader.biHeight = 32;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const DWORD pixel = 0xFF000000u | (DWORD{GetRValue(colour)} << 16) |
                      (DWORD{GetGValue(colour)} << 8) | GetBValue(colour);
  for (int i = 0; i < 32 * 32; ++i) static_cast<DWORD*>(bits)[i] = pixel;
  const std::vector<BYTE> opaque(32 * 32 / 8, 0);
  HBITMAP mask = CreateBitmap(32, 32, 1, 1, opaque.data());
  ICONINFO parts{TRUE, 0, 0, mask, image};
  HICON icon = CreateIconIndirect(&parts);
  DeleteObject(mask);
  DeleteObject(image);
  return icon;
}

// What Win32Tray hands to Shell_NotifyIconA, caught at this program's import
// of it: the shell of Wine takes a record of any stated size as the first
// form, so only here does a wrong size field show.
struct HandedOver {
  DWORD message;
  DWORD cbSize;
};
std::vector<HandedOver> handedOver;
using NotifyIconA = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);
NotifyIconA realNotifyIcon = nullptr;

BOOL WINAPI NotifyIconSpy(DWORD message, PNOTIFYICONDATAA record) {
  handedOver.push_back({message, record->cbSize});
  return realNotifyIcon(message, record);
}

// The tray callback reaches the form as pointer motion with the mouse code
// in x; this form only writes the codes down.
class PointerCodes final : public platform::FormEvents {
 public:
  void OnClick(int) override {}
  void OnCloseBox() override {}
  void OnPointerMove(double xTwips, double twipsPerPixel) override {
    codes.push_back(std::lround(xTwips / twipsPerPixel));
  }
  std::vector<long> codes;
};

// Handles this thread's messages until `done` holds or time runs out.
template <typename F>
bool PumpUntil(F&& done, DWORD timeoutMs = kShellWaitMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(20);
  }
}

std::wstring TipOf(const platform::NotifyIconData& record) {
  const std::string tip(record.szTip.data());  // up to its NUL
  return std::wstring(tip.begin(), tip.end());
}

TEST(Tray, TheShellTakesTheRecordForAddAndDeleteAndReadsEveryField) {
  ASSERT_NE(shell_tray::WaitForTray(kShellWaitMs), nullptr)
      << "no notification area (Shell_TrayWnd): the desktop's explorer does not run";
  const struct Icon {
    HICON handle = SolidIcon(kIconColour);
    ~Icon() { DestroyIcon(handle); }
  } icon;
  ASSERT_NE(icon.handle, nullptr);
  PointerCodes form;
  win32::Win32MainWindow window(GetModuleHandleW(nullptr), ui::kForm1Spec, icon.handle);
  window.SetEvents(&form);
  window.Create();
  ASSERT_FALSE(IsWindowVisible(window.Hwnd()));

  platform::NotifyIconData record;
  ui::FillTrayIcon(record, window);
  platform::ClockRandom random(&win32::PerformanceTicks);
  ui::BuildTrayTip(record, random);
  const std::wstring tip = TipOf(record);
  win32::Win32Tray tray;
  const test::ImportHook hook("shell32.dll", "Shell_NotifyIconA",
                              reinterpret_cast<const void*>(&NotifyIconSpy));
  realNotifyIcon = hook.Real<NotifyIconA>();
  ASSERT_TRUE(hook.Hooked()) << "this program does not import Shell_NotifyIconA from shell32";

  ASSERT_TRUE(tray.Notify(platform::TrayMessage::Add, record)) << "the shell refused the record";
  EXPECT_TRUE(shell_tray::HasIcon(window.Hwnd(), 1)) << "the shell holds no icon 1 of the window";
  EXPECT_FALSE(tray.Notify(platform::TrayMessage::Add, record))
      << "a second add of the same icon is refused, and Notify must say so";

  // Each field where the shell expects it: the tooltip at the end of the record,
  std::optional<shell_tray::Spot> shown;
  ASSERT_TRUE(PumpUntil([&] { return (shown = shell_tray::IconWithTip(tip)).has_value(); }))
      << "no icon in the tray shows the tooltip '" << testing::PrintToString(tip) << "'";
  // the icon handle, where a Windows shell draws it: Wine without a desktop
  // of its own leaves icons to its X11 driver, in windows of its own (in the
  // X desktop's tray, or one of Wine's on a bare display), which give no
  // pixel back.
  wchar_t drawnBy[64] = {};
  GetClassNameW(shown->window, drawnBy, 64);
  if (std::wstring(drawnBy) == L"__winex11_tray_icon") {
    tray.Notify(platform::TrayMessage::Delete, record);
    GTEST_SKIP() << "Wine runs here without a desktop of its own, so its X11 driver, not a "
                 << "Windows shell, draws the icon, and what it draws cannot be read back; "
                 << "run the kit in a Wine desktop (winecfg, Graphics) to test it";
  }
  COLORREF seen = CLR_INVALID;
  EXPECT_TRUE(PumpUntil([&] { return (seen = shell_tray::ColourAt(*shown)) == kIconColour; }))
      << "the tray draws 0x" << std::hex << seen << " where the icon should be";
  // and the window with its callback message: a click on the icon comes back
  // as pointer motion carrying the button codes.
  shell_tray::Click(*shown);
  EXPECT_TRUE(PumpUntil([&] { return form.codes.size() >= 2; }));
  EXPECT_EQ(form.codes, (std::vector<long>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

  EXPECT_TRUE(tray.Notify(platform::TrayMessage::Delete, record)) << "the shell refused the delete";
  EXPECT_FALSE(shell_tray::HasIcon(window.Hwnd(), 1)) << "the icon is still in the tray";
  EXPECT_TRUE(PumpUntil([&] { return !shell_tray::IconWithTip(tip); }))
      << "the tray still shows the deleted icon";
  EXPECT_FALSE(tray.Notify(platform::TrayMessage::Delete, record))
      << "the shell holds no such icon any more, and Notify must say so";

  const std::vector<std::pair<DWORD, DWORD>> expected{
      {NIM_ADD, 88}, {NIM_ADD, 88}, {NIM_DELETE, 88}, {NIM_DELETE, 88}};
  std::vector<std::pair<DWORD, DWORD>> calls;
  for (const HandedOver& call : handedOver) calls.emplace_back(call.message, call.cbSize);
  EXPECT_EQ(calls, expected) << "(message, cbSize) of each call";
}

}  // namespace

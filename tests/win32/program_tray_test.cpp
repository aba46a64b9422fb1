// The whole program on the parts Vardigo.exe is built on (only the chooser
// answers at once), with what it hands the notification area caught at this
// program's import of Shell_NotifyIconA. This program carries Vardigo's icon
// as its own resource 1 (program_icon.rc), where the parts load it from.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/win32_parts.h"
#include "answering_chooser.h"
#include "icon_width.h"
#include "import_hook.h"
#include "platform/win32/text.h"
#include "ui/layout.h"
#include "ui/program.h"

namespace {

using namespace vardigo;

// Both watched files in a folder of this test's own.
class Install {
 public:
  Install() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ =
        std::wstring(temp) + L"vardigo-tray-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    for (const wchar_t* name : kNames) {
      HANDLE h = CreateFileW((folder_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      CloseHandle(h);
    }
  }
  ~Install() {
    for (const wchar_t* name : kNames) DeleteFileW((folder_ + name).c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  std::string Program() const { return win32::Narrow(folder_ + kNames[0]); }

 private:
  static constexpr const wchar_t* kNames[] = {L"Ad-aware.exe", L"reflist.sig"};
  std::wstring folder_;
};

// Each record the program hands the shell: its message and icon, and whether
// that icon was alive then.
struct Handed {
  DWORD message;
  HICON icon;
  bool alive;
};
std::vector<Handed> handed;

BOOL WINAPI NotifyIconSpy(DWORD message, PNOTIFYICONDATAA record) {
  ICONINFO parts{};
  const bool alive = GetIconInfo(record->hIcon, &parts) != FALSE;
  if (alive) {
    if (parts.hbmColor) DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
  }
  handed.push_back({message, record->hIcon, alive});
  return TRUE;  // as the shell answers; the fixture's tray is left alone
}

using test::IconWidth;

// Moved to monitors of two other DPIs after start, minimized into the
// tray at each: the shell gets the small icon the window wears then, the one
// fitted to the new DPI, never the one taken at start, which is destroyed.
TEST(ProgramTray, AfterEachDpiChangeTheShellIsHandedTheIconTheWindowWearsNow) {
  const Install install;
  const test::ImportHook hook("shell32.dll", "Shell_NotifyIconA",
                              reinterpret_cast<const void*>(&NotifyIconSpy));
  ASSERT_TRUE(hook.Hooked()) << "this program does not import Shell_NotifyIconA from shell32";
  app::Win32Parts parts(GetModuleHandleW(nullptr));
  ASSERT_NE(parts.icons.smallIcon, nullptr) << "no icon 1 in this program";
  test::AnsweringChooser chooser(install.Program());
  ui::Program program(test::WithChooser(parts, chooser));
  program.Start();
  const HWND main = parts.mainWindow.Hwnd();
  ASSERT_NE(main, nullptr);
  const auto worn = [&] {
    return reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_SMALL, 0));
  };
  const HICON atStart = worn();
  ASSERT_NE(atStart, nullptr);

  // Two DPIs whose small icon differs from the one at start, whatever that was.
  const int startWidth = IconWidth(atStart);
  std::vector<int> moves;
  for (const int dpi : {144, 192, 120}) {
    if (moves.size() < 2 && win32::IconSizesAt(dpi).smallIcon != startWidth) moves.push_back(dpi);
  }
  ASSERT_EQ(moves.size(), 2u);
  for (const int dpi : moves) {
    SCOPED_TRACE(testing::Message() << dpi << " DPI");
    const int width = win32::IconSizesAt(dpi).smallIcon;
    RECT now;
    GetWindowRect(main, &now);
    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&now));
    const HICON current = worn();
    ASSERT_EQ(IconWidth(current), width);

    handed.clear();
    program.form1.OnClick(ui::form1::Command1);  // "Minimize into the System Tray"
    ASSERT_TRUE(IsIconic(main));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(handed[0].icon, current) << "not the icon the window wears";
    EXPECT_TRUE(handed[0].alive) << "the shell was handed a destroyed icon";

    // A click on the icon brings the window back, as the tray reports it.
    const double twipsPerPixel = 1440.0 / dpi;
    program.form1.OnPointerMove(WM_LBUTTONUP * twipsPerPixel, twipsPerPixel);
    ASSERT_FALSE(IsIconic(main));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].message, static_cast<DWORD>(NIM_DELETE));
  }
}

}  // namespace

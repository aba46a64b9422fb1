// The end of a Windows session (log-off, shut-down) as Wine plays it:
// `wineboot --end-session` sends every window WM_QUERYENDSESSION and
// WM_ENDSESSION, then ends every process that has a window. It ends any other
// test's windows too, so this runs alone. Wine's shell drops the icon of a
// process that has gone, so the session's end shows that Vardigo goes and its
// icon with it; that Vardigo itself tells the shell shows at a stand-in shell.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "shell_tray.h"
#include "driver.h"

namespace e2e {
namespace {

void EndTheSession() {
  std::wstring command = L"wineboot.exe --end-session";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    Fail(L"cannot run " + command + L" (error " + std::to_wstring(GetLastError()) + L")");
  }
  const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (waited != WAIT_OBJECT_0) Fail(command + L" did not end within 60 s");
}

TEST(EndOfSession, TakesTheIconOutOfTheNotificationArea) {
  if (!UnderWine()) GTEST_SKIP() << "needs Wine: wineboot --end-session ends the session";
  ASSERT_NE(shell_tray::WaitForTray(10000), nullptr)
      << "no notification area (Shell_TrayWnd): the desktop's explorer does not run";
  FixtureFolder files(1000, 200);
  Vardigo app;
  app.Choose(files.Program());
  app.WaitForText(form1::Location, files.Folder());
  app.Click(form1::Command1);
  app.WaitForMainVisible(false);
  // Vardigo's icon is the one shown with a tooltip no other icon has.
  std::wstring tip;
  WaitUntil(
      [&] {
        for (const auto& icon : shell_tray::ShownIcons()) {
          if (icon.tip.find(L"-Vardigo-") != std::wstring::npos) tip = icon.tip;
        }
        return !tip.empty();
      },
      kWindowWait, L"minimizing showed no icon in the tray");

  EndTheSession();
  EXPECT_TRUE(app.Exited(10s)) << "Vardigo still runs after the end of the session";
  EXPECT_FALSE(shell_tray::IconWithTip(tip)) << "the icon outlived Vardigo";
}

// What the system sends at the end of a session, to a shell of our own.
TEST(EndOfSession, VardigoTellsTheShellToDropItsIcon) {
  FixtureFolder files(1000, 200);
  Vardigo app;
  app.Choose(files.Program());
  app.WaitForText(form1::Location, files.Folder());
  shell_tray::StandIn shell;
  app.Click(form1::Command1);
  app.WaitForMainVisible(false);
  const auto told = [&](DWORD message) {
    for (const auto& r : shell.Records()) {
      if (r.message == message && r.owner == app.Main() && r.id == 1) return true;
    }
    return false;
  };
  WaitUntil([&] { return told(NIM_ADD); }, kWindowWait, L"no icon added at the stand-in shell");

  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(app.Main(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                  SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_TRUE(answer) << "Vardigo refused the end of the session";
  SendMessageTimeoutW(app.Main(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                      &answer);
  EXPECT_TRUE(app.Exited(10s)) << "Vardigo still runs after WM_ENDSESSION";
  EXPECT_TRUE(told(NIM_DELETE)) << "the icon was left for the shell to find";
}

}  // namespace
}  // namespace e2e

// Vardigo's icon as the shell holds it, and a new shell. The shell of Wine's
// virtual desktop cannot be restarted under a running program (it is the
// desktop), so a restart is played the way a new shell meets the program: the
// old icon is gone from the tray, then TaskbarCreated arrives.
#include <gtest/gtest.h>

#include <cwctype>
#include <optional>

#include "shell_tray.h"
#include "driver.h"

namespace e2e {
namespace {

constexpr UINT kIconId = 1;

// " N1-Vardigo-N2 " with N1 and N2 in plain decimal.
bool IsVardigoTip(const std::wstring& tip) {
  const std::wstring& middle = text::kTipMiddle;
  const auto at = tip.find(middle);
  if (tip.size() < middle.size() + 4 || at == std::wstring::npos) return false;
  const auto digits = [&](std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i) {
      if (!std::iswdigit(tip[i])) return false;
    }
    return true;
  };
  return tip.front() == L' ' && tip.back() == L' ' && digits(1, at) &&
         digits(at + middle.size(), tip.size() - 1);
}

class NotificationArea : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(shell_tray::WaitForTray(10000), nullptr)
        << "no notification area (Shell_TrayWnd): the desktop's explorer does not run";
    app_.Choose(files_.Program());
    app_.WaitForText(form1::Location, files_.Folder());
  }

  bool HasIcon() const { return shell_tray::HasIcon(app_.Main(), kIconId); }

  // A shown icon with a tooltip of the form only Vardigo gives.
  shell_tray::Shown WaitForShownIcon() {
    std::optional<shell_tray::Shown> found;
    WaitUntil(
        [&] {
          for (const auto& icon : shell_tray::ShownIcons()) {
            if (IsVardigoTip(icon.tip)) found = icon;
          }
          return found.has_value();
        },
        kWindowWait, L"no icon in the tray shows a tooltip ' N1-Vardigo-N2 '");
    return *found;
  }

  // What a new shell sends every top-level window.
  void AnnounceNewShell() { app_.PostToMain(RegisterWindowMessageW(L"TaskbarCreated"), 0, 0); }

  FixtureFolder files_{1000, 200};
  Vardigo app_;
};

TEST_F(NotificationArea, ANewShellGetsTheIconBackOnlyWhileTheWindowIsInTheTray) {
  // On the desktop there is nothing to bring back.
  AnnounceNewShell();
  app_.Sync();
  EXPECT_FALSE(HasIcon()) << "TaskbarCreated added an icon for a window on the desktop";

  app_.Click(form1::Command1);
  app_.WaitForMainVisible(false);
  WaitUntil([&] { return HasIcon(); }, kWindowWait, L"minimizing put no icon in the tray");
  const shell_tray::Shown before = WaitForShownIcon();

  // The old shell's tray goes with it.
  ASSERT_TRUE(shell_tray::Forget(app_.Main(), kIconId));
  ASSERT_FALSE(HasIcon());
  AnnounceNewShell();
  WaitUntil([&] { return HasIcon(); }, kWindowWait,
            L"the icon did not come back after TaskbarCreated");
  // The same record again: no resize came between, so the same tooltip.
  const shell_tray::Shown after = WaitForShownIcon();
  EXPECT_EQ(Utf8(after.tip), Utf8(before.tip));
  EXPECT_FALSE(IsWindowVisible(app_.Main())) << "a new shell must leave the window in the tray";

  // The icon that came back is live: a click on it in the shell brings the
  // window back and takes the icon away.
  shell_tray::Click(after.spot);
  app_.WaitForMainVisible(true);
  WaitUntil([&] { return !HasIcon(); }, kWindowWait, L"the icon stayed after the restore");

  // Back on the desktop, a new shell adds nothing.
  AnnounceNewShell();
  app_.Sync();
  EXPECT_FALSE(HasIcon()) << "TaskbarCreated added an icon after the restore";
}

// Another program cancelled the logoff: WM_QUERYENDSESSION, then
// WM_ENDSESSION with FALSE. Vardigo goes on checking, from the desktop and
// from the tray alike, its icon still there.
TEST_F(NotificationArea, ACancelledLogoffKeepsCheckingAndTheIcon) {
  app_.SetText(form1::scaninterval, L"1");
  app_.Click(form1::Command2);
  app_.WaitForText(form1::Command2, text::kStop);
  bool readOnly = false;
  for (const bool inTray : {false, true}) {
    SCOPED_TRACE(inTray ? "in the tray" : "on the desktop");
    if (inTray) {
      app_.Click(form1::Command1);
      app_.WaitForMainVisible(false);
      WaitUntil([&] { return HasIcon(); }, kWindowWait, L"minimizing put no icon in the tray");
    }
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(app_.Main(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_TRUE(answer) << "Vardigo refused the end of the session";
    ASSERT_TRUE(SendMessageTimeoutW(app_.Main(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_FALSE(app_.Exited(1s)) << "Vardigo ended though the session goes on";
    EXPECT_EQ(HasIcon(), inTray);
    EXPECT_EQ(app_.Text(form1::Command2), text::kStop);
    readOnly = !readOnly;
    SetReadOnly(files_.Program(), readOnly);
    EXPECT_EQ(app_.AnswerBox(text::kAttackTitle),
              readOnly ? text::kProgram.readOnlyAdded : text::kProgram.readOnlyRemoved);
  }
}

}  // namespace
}  // namespace e2e

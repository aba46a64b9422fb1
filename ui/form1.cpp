#include "ui/form1.h"

#include "engine/cycle_rules.h"
#include "ui/layout.h"
#include "ui/sys_tray.h"

namespace vardigo::ui {

using platform::BoxStyle;

void Form1::Load() {
  platform_.window.Show();
  platform_.window.Repaint();
  FillTrayIcon(trayIcon_, platform_.window);
  BuildTrayTip(trayIcon_, platform_.random);

  platform::ChooserResult result;
  {
    engine::Waiting choosing(Timer1_);
    result = platform_.dialog.Show();
  }
  if (result == platform::ChooserResult::Cancelled) {
    Box(text::kCancelled, BoxStyle::Warning);
    platform_.process.End();
  }
  const std::string program =
      result == platform::ChooserResult::Ok ? platform_.dialog.FileName() : std::string();
  const auto folder = engine::FolderOf(program);
  if (!folder) {
    Box(text::kChooserError, BoxStyle::Warning);
    platform_.process.End();
  }
  // The file watched already, chosen again to go on watching: what is known
  // of it stays, and the folder's watch kept what changed while the chooser
  // was open, so that change is told now.
  if (!state_.ProgramPath.empty() && platform_.files.SamePath(program, state_.ProgramPath)) {
    platform_.window.SetText(form1::Location, *folder);
    return;
  }
  // The chooser's file name holds until the next choice: the ticks look up these.
  engine::ChoosePaths(state_, program);
  // Both watched files live in this folder; its changes bring the tick forward.
  // Watched before the entries are read, so nothing after the reading is lost.
  Timer1_.WatchFolder(*folder);
  // The baselines belong to the choice: whatever changes after it is told,
  // before Start too.
  ReadBothFiles(Reading::Baseline);
  platform_.window.SetText(form1::Location, *folder);
}

void Form1::OnClick(int control) {
  switch (control) {
    case form1::Command4:
      Load();
      break;
    case form1::Label2:
      Box(text::kDisclaimer, BoxStyle::Plain, text::kDisclaimerTitle);
      break;
    case form1::Command3:
      Require(form2_.Show(), text::kListRefused);
      break;
    case form1::Command1:
      platform_.window.SetState(platform::WindowState::Minimized);
      break;
    case form1::Command2:
      StartStop();
      break;
    default:
      break;
  }
}

void Form1::OnCloseBox() { End(); }

void Form1::End() {
  Timer1_.SetEnabled(false);
  RemoveIcon();
  form2_.Unload();
  platform_.process.End();
}

void Form1::Fail(std::string_view what, std::string_view message) {
  Box(std::string(what) + std::string(message), BoxStyle::Error);
  End();
}

void Form1::OnTimerRefused(std::string_view message) { Fail(text::kTimerRefused, message); }

// Logging off or shutting down is an end like any other: the shell is not
// left to find a dead icon.
void Form1::OnEndSession() { OnCloseBox(); }

bool Form1::Box(std::string_view text, BoxStyle style, std::string_view title,
                platform::Handle owner) {
  engine::Waiting waiting(Timer1_);
  return platform_.boxes.Show(text, style, title, owner);
}

bool Form1::Report(std::string_view text, std::string_view title) {
  if (!Box(text, BoxStyle::Error, title)) return false;
  Require(form2_.Append(text), text::kListRefused);
  return true;
}

bool Form1::ReportAttack(std::string_view text) { return Report(text, text::kAttackTitle); }

bool Form1::ReportDeletion(std::string_view text) { return Report(text, text::kDeletionTitle); }

}  // namespace vardigo::ui

#include "ui/form1.h"

#include <cmath>
#include <cstdint>

#include "engine/watch_cycle.h"
#include "platform/failure.h"
#include "platform/int16_text.h"
#include "ui/layout.h"
#include "ui/sys_tray.h"

namespace vardigo::ui {

namespace {

using platform::BoxStyle;
using platform::WindowState;

// Clears a flag on every way out of a scope.
class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
  ~Raised() { flag_ = false; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
};

// A step of the tick or of Start that fails is skipped; the next one runs.
template <typename F>
void Step(F&& step) {
  try {
    step();
  } catch (const platform::Failure&) {
  }
}

std::int32_t RoundHalfEven(double x) {
  const double floor = std::floor(x);
  const double diff = x - floor;
  double result = floor;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) result += 1.0;
  return static_cast<std::int32_t>(result);
}

constexpr std::int32_t kLeftButtonUp = 514;
constexpr std::int32_t kLeftButtonDoubleClick = 515;
constexpr std::int32_t kRightButtonUp = 517;

}  // namespace

void Form1::Load() {
  state_.FirstProgramCheck = true;
  state_.FirstReferenceCheck = true;
  s_.window.Show();
  s_.window.Repaint();
  FillTrayIcon(trayIcon_, s_.window);
  BuildTrayTip(trayIcon_, s_.random);

  platform::ChooserResult result;
  {
    Raised choosing(choosing_);
    result = s_.dialog.Show();
  }
  if (result == platform::ChooserResult::Cancelled) {
    s_.boxes.Show(text::kCancelled, BoxStyle::Warning);
    s_.process.End();
  }
  const auto folder =
      result == platform::ChooserResult::Ok ? engine::FolderOf(s_.dialog.FileName()) : std::nullopt;
  if (!folder) {
    s_.boxes.Show(text::kChooserError, BoxStyle::Warning);
    s_.process.End();
  }
  s_.window.SetText(form1::Location, *folder);
}

void Form1::OnClick(int control) {
  switch (control) {
    case form1::Command4:
      Load();
      break;
    case form1::Label2:
      s_.boxes.Show(text::kDisclaimer, BoxStyle::Plain, text::kDisclaimerTitle);
      break;
    case form1::Command3:
      s_.form2.Show();
      break;
    case form1::Command1:
      s_.window.SetState(WindowState::Minimized);
      break;
    case form1::Command2:
      StartStop();
      break;
    default:
      break;
  }
}

void Form1::OnCloseBox() {
  RemoveIcon();
  s_.form2.Unload();
  s_.process.End();
}

bool Form1::ParseInterval() {
  const auto seconds = platform::ParseInt16(s_.window.Text(form1::scaninterval));
  if (!seconds) {
    s_.boxes.Show(text::kNotANumber, BoxStyle::Warning);
    return false;
  }
  if (!engine::PeriodFor(*seconds)) {
    s_.boxes.Show(text::kTooSmall, BoxStyle::Warning);
    return false;
  }
  state_.ScanInterval = *seconds;
  return true;
}

void Form1::ApplyPeriod() {
  if (const auto period = engine::PeriodFor(state_.ScanInterval)) {
    s_.Timer1.SetPeriod(*period);
  }
}

void Form1::StartStop() {
  const std::string caption = s_.window.Text(form1::Command2);
  if (caption == text::kStart) {
    if (!ParseInterval()) return;
    // An old deletion must not end every later run; a file still missing is
    // found again by the next tick.
    state_.FilesDeleted = false;
    ApplyPeriod();
    s_.Timer1.SetEnabled(true);
    s_.window.SetText(form1::Command2, text::kStop);
  } else if (caption == text::kStop) {
    s_.Timer1.SetEnabled(false);
    s_.window.SetText(form1::Command2, text::kStart);
    s_.form2.Show();
  }
}

void Form1::OnTick() {
  if (ticking_ || choosing_) return;
  Raised ticking(ticking_);

  if (!ParseInterval()) return;
  ApplyPeriod();

  Step([&] {
    state_.WatchPath = s_.dialog.FileName();
    engine::CheckProgramFile(state_, s_.files, *this);
  });
  state_.FirstProgramCheck = false;

  Step([&] {
    const auto reference = engine::ReferencePathFor(s_.dialog.FileName());
    if (!reference) throw platform::Failure("no folder in the chosen path");
    state_.WatchPath = *reference;
    engine::CheckReferenceFile(state_, s_.files, *this);
  });
  state_.FirstReferenceCheck = false;

  if (state_.FilesDeleted) {
    StopSequence();
    return;
  }
  ApplyPeriod();
  s_.Timer1.SetEnabled(true);
}

void Form1::StopSequence() {
  s_.Timer1.SetEnabled(false);
  s_.window.SetState(WindowState::Normal);
  s_.window.BringToFront();
  s_.window.Show();
  RemoveIcon();
  s_.window.SetText(form1::Command2, text::kStart);
  s_.form2.Show();
  s_.boxes.Show(text::kStopped, BoxStyle::Information, text::kStoppedTitle);
}

void Form1::OnResize() {
  BuildTrayTip(trayIcon_, s_.random);
  if (s_.window.State() == WindowState::Minimized) {
    s_.window.Hide();
    AddIcon();
  }
}

void Form1::OnPointerMove(double xTwips, double twipsPerPixel) {
  const std::int32_t code = RoundHalfEven(twipsPerPixel > 0 ? xTwips / twipsPerPixel : xTwips);
  if (code == kLeftButtonUp || code == kLeftButtonDoubleClick || code == kRightButtonUp) {
    RestoreFromTray();
  }
}

void Form1::RestoreFromTray() {
  s_.window.SetState(WindowState::Normal);
  s_.window.BringToFront();
  s_.window.Show();
  RemoveIcon();
}

void Form1::OnShellRestart() {
  // A new shell has an empty notification area.
  if (iconShown_) s_.tray.Notify(platform::TrayMessage::Add, trayIcon_);
}

void Form1::AddIcon() {
  s_.tray.Notify(platform::TrayMessage::Add, trayIcon_);
  iconShown_ = true;
}

void Form1::RemoveIcon() {
  s_.tray.Notify(platform::TrayMessage::Delete, trayIcon_);
  iconShown_ = false;
}

void Form1::Report(std::string_view text, std::string_view title) {
  s_.boxes.Show(text, BoxStyle::Error, title);
  s_.form2.Append(text);
}

void Form1::ReportAttack(std::string_view text) { Report(text, text::kAttackTitle); }

void Form1::ReportDeletion(std::string_view text) { Report(text, text::kDeletionTitle); }

}  // namespace vardigo::ui

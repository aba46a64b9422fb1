// The watch cycle: "Start Checking!"/"Stop Checking!" and the tick, which
// checks the program file, then the reference file beside it, and stops once
// a watched file has gone.
#include "engine/cycle_rules.h"
#include "engine/int16_text.h"
#include "ui/form1.h"
#include "ui/layout.h"

namespace vardigo::ui {

using platform::BoxStyle;

bool Form1::ParseInterval() {
  const auto seconds = engine::ParseInt16(platform_.window.Text(form1::scaninterval));
  if (!seconds) {
    Box(text::kNotANumber, BoxStyle::Warning);
    return false;
  }
  if (!engine::PeriodFor(*seconds)) {
    Box(text::kTooSmall, BoxStyle::Warning);
    return false;
  }
  state_.ScanInterval = *seconds;
  return true;
}

void Form1::ApplyPeriod() {
  if (const auto period = engine::PeriodFor(state_.ScanInterval)) {
    Timer1_.SetPeriod(*period);
  }
}

void Form1::StartStop() {
  const std::string caption = platform_.window.Text(form1::Command2);
  if (caption == text::kStart) {
    if (!ParseInterval()) return;
    // An old deletion must not end every later run; a file still missing is
    // found again by the next tick.
    state_.FilesDeleted = false;
    ApplyPeriod();
    Timer1_.SetEnabled(true);
    platform_.window.SetText(form1::Command2, text::kStop);
  } else if (caption == text::kStop) {
    Timer1_.SetEnabled(false);
    platform_.window.SetText(form1::Command2, text::kStart);
    Require(form2_.Show(), text::kListRefused);
  }
}

// Runs only when Timer1 lets it: never twice at once, never while a box or
// the chooser waits, never while stopped.
void Form1::OnTick() {
  if (!ParseInterval()) return;
  ApplyPeriod();
  ReadBothFiles(Reading::Check);
  if (state_.FilesDeleted) {
    StopSequence();
  } else {
    // The ticker stays as it is: a Stop that came while a box waited holds.
    ApplyPeriod();
  }
}

void Form1::ReadBothFiles(Reading reading) {
  ReadFile(engine::WatchedFile::Program, state_.ProgramPath, reading);
  if (!state_.ReferencePath.empty()) {
    ReadFile(engine::WatchedFile::Reference, state_.ReferencePath, reading);
  }
}

void Form1::ReadFile(engine::WatchedFile file, const std::string& path, Reading reading) {
  state_.WatchPath = path;
  // The first-check flags are raised and lowered here only. A choice raises
  // the file's; only a reading lowers it: a file missing or unreadable keeps
  // its baseline pending, or its first reading would be taken for a change
  // of everything, measured against nothing.
  bool& first =
      file == engine::WatchedFile::Program ? state_.FirstProgramCheck : state_.FirstReferenceCheck;
  if (reading == Reading::Baseline) {
    first = true;
    if (engine::TakeBaseline(file, state_, platform_.files)) first = false;
  } else if (engine::CheckFile(file, state_, platform_.files, *this) ==
             engine::CheckOutcome::Compared) {
    first = false;
  }
}

void Form1::StopSequence() {
  Timer1_.SetEnabled(false);
  RestoreFromTray();
  platform_.window.SetText(form1::Command2, text::kStart);
  Require(form2_.Show(), text::kListRefused);
  // The event list's own box: when it is answered Windows gives the list the
  // front, whatever the desktop would raise.
  Box(text::kStopped, BoxStyle::Information, text::kStoppedTitle, form2_.WindowHandle());
}

}  // namespace vardigo::ui

/*
 * Loads the event list's window on demand: showing and appending share one loading step, and a
 * refusal goes back to the caller with nothing shown or added. The close box unloads the window,
 * while the Close button only hides it and so keeps the entries.
 */
#include "ui/form2.h"

#include "ui/layout.h"

namespace vardigo::ui {

platform::Refusal Form2::EnsureLoaded() {
  if (loaded_) return {};
  if (auto refused = window_.Load()) return refused;
  // Set only after a load that worked, so a refused one is tried again at the next call.
  loaded_ = true;
  return {};
}

platform::Refusal Form2::Append(std::string_view text) {
  if (auto refused = EnsureLoaded()) return refused;
  window_.Append(text);
  return {};
}

// Shown last, so it is the window the keys go to, over the main window.
platform::Refusal Form2::Show() {
  if (auto refused = EnsureLoaded()) return refused;
  window_.SetVisible(true);
  window_.BringToFront();
  return {};
}

void Form2::Unload() {
  if (!loaded_) return;
  window_.Unload();
  loaded_ = false;
}

void Form2::OnClick(int control) {
  if (!loaded_) return;
  if (control == form2::Command2) {
    window_.Clear();
  } else if (control == form2::Command1) {
    window_.SetVisible(false);
  }
}

void Form2::OnCloseBox() {
  if (!loaded_) return;
  window_.SetVisible(false);
  Unload();
}

}  // namespace vardigo::ui

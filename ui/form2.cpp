#include "ui/form2.h"

#include "ui/layout.h"

namespace vardigo::ui {

void Form2::EnsureLoaded() {
  if (loaded_) return;
  window_.Load();
  loaded_ = true;
}

void Form2::Append(std::string_view text) {
  EnsureLoaded();
  window_.Append(text);
}

void Form2::Show() {
  EnsureLoaded();
  window_.SetVisible(true);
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

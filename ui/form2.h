#pragma once
// The event list window: its entries live exactly as long as it stays loaded.
#include <string_view>

#include "platform/refusal.h"
#include "platform/window.h"

namespace vardigo::ui {

class Form2 : public platform::FormEvents {
 public:
  explicit Form2(platform::ListWindow& window) : window_(window) {}

  // Appending to an unloaded list loads it, hidden and empty, first. Both
  // give Windows' reason when its window cannot be made.
  platform::Refusal Append(std::string_view text);
  platform::Refusal Show();
  void Unload();
  // For a box that opens over the list; 0 while it is unloaded.
  platform::Handle WindowHandle() const { return window_.WindowHandle(); }

  void OnClick(int control) override;
  void OnCloseBox() override;

 private:
  platform::Refusal EnsureLoaded();

  platform::ListWindow& window_;
  bool loaded_ = false;
};

}  // namespace vardigo::ui

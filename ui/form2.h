#pragma once
// The event list window: its entries live exactly as long as it stays loaded.
#include <string_view>

#include "platform/window.h"

namespace vardigo::ui {

class Form2 : public platform::FormEvents {
 public:
  explicit Form2(platform::ListWindow& window) : window_(window) {}

  // Appending to an unloaded list loads it, hidden and empty, first.
  void Append(std::string_view text);
  void Show();
  void Unload();

  void OnClick(int control) override;
  void OnCloseBox() override;

 private:
  void EnsureLoaded();

  platform::ListWindow& window_;
  bool loaded_ = false;
};

}  // namespace vardigo::ui

#pragma once
#include <windows.h>

#include <string>

#include "platform/dialogs.h"
#include "platform/window.h"

namespace vardigo::win32 {

class Win32MessageBoxes final : public platform::MessageBoxes {
 public:
  // `main` owns a box when no window of ours is in front; its window may not
  // exist yet.
  explicit Win32MessageBoxes(const platform::MainWindow& main) : main_(main) {}
  bool Show(std::string_view text, platform::BoxStyle style, std::string_view title,
            platform::Handle owner) override;

 private:
  const platform::MainWindow& main_;
};

class Win32FileChooser final : public platform::FileChooser {
 public:
  // Owned by `owner`, whose window may not exist yet.
  Win32FileChooser(const platform::ChooserSettings& settings, const platform::MainWindow& owner);
  platform::ChooserResult Show() override;
  std::string FileName() const override { return fileName_; }

 private:
  std::wstring title_, filter_, initialDir_;
  std::string fileName_;
  const platform::MainWindow& owner_;
};

}  // namespace vardigo::win32

#pragma once
// The whole program on Vardigo.exe's own parts, but for a chooser that
// answers at once with a file of the caller's: how a test program or the
// bench runs it without a person at the dialog.
#include <string>
#include <utility>

#include "app/win32_parts.h"
#include "platform/dialogs.h"
#include "ui/platform_parts.h"

namespace vardigo::test {

class AnsweringChooser final : public platform::FileChooser {
 public:
  explicit AnsweringChooser(std::string path) : path_(std::move(path)) {}
  platform::ChooserResult Show() override { return platform::ChooserResult::Ok; }
  std::string FileName() const override { return path_; }

 private:
  std::string path_;
};

inline ui::PlatformParts WithChooser(app::Win32Parts& parts, platform::FileChooser& chooser) {
  ui::PlatformParts wired = parts.Parts();
  return {.files = wired.files,
          .boxes = wired.boxes,
          .dialog = chooser,
          .timer = wired.timer,
          .folderWatch = wired.folderWatch,
          .tray = wired.tray,
          .window = wired.window,
          .listWindow = wired.listWindow,
          .random = wired.random,
          .process = wired.process};
}

}  // namespace vardigo::test

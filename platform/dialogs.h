#pragma once
// Modal message boxes and the file-open chooser.
#include <string>
#include <string_view>

namespace vardigo::platform {

// Message box styles, by their Windows values.
enum class BoxStyle : int {
  Plain = 0,         // MB_OK
  Error = 16,        // MB_ICONERROR
  Warning = 48,      // MB_ICONWARNING
  Information = 64,  // MB_ICONINFORMATION
};

inline constexpr std::string_view kAppTitle = "Vardigo";

// The title a box shows: its own, or the application's when it has none.
constexpr std::string_view BoxTitle(std::string_view title) {
  return title.empty() ? kAppTitle : title;
}

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Modal, a single OK button; returns once dismissed, false when the box
  // could not be shown at all.
  virtual bool Show(std::string_view text, BoxStyle style, std::string_view title = {}) = 0;
};

struct ChooserSettings {
  std::string_view title;
  std::string_view fileName;
  std::string_view filter;  // description, a bar, the pattern
  std::string_view initialDir;
};

enum class ChooserResult { Ok, Cancelled, Failed };

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Modal. After Ok, FileName() holds the full path until the next choice.
  virtual ChooserResult Show() = 0;
  virtual std::string FileName() const = 0;
};

}  // namespace vardigo::platform

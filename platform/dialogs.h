#pragma once
// Modal message boxes and the file-open chooser.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window.h"

namespace vardigo::platform {

// Message box styles, by their Windows values (held to windows.h in
// platform/win32/dialogs.cpp, as the flags below).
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

// What Windows is asked for with every box: its style and one OK button
// (0), and three things a box would otherwise lack. Task-modal: every window
// of ours waits. Foreground: it takes the front even from the notification
// area. Topmost: it stays above other programs' windows.
inline constexpr std::uint32_t kBoxTaskModal = 0x2000;       // MB_TASKMODAL
inline constexpr std::uint32_t kBoxSetForeground = 0x10000;  // MB_SETFOREGROUND
inline constexpr std::uint32_t kBoxTopmost = 0x40000;        // MB_TOPMOST
constexpr std::uint32_t BoxFlags(BoxStyle style) {
  return static_cast<std::uint32_t>(style) | kBoxTaskModal | kBoxSetForeground | kBoxTopmost;
}

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Modal, a single OK button; returns once dismissed, false when the box
  // could not be shown at all. Every window of ours waits meanwhile. The box
  // is `owner`'s, a window of ours that is shown, or without one the window
  // of ours in front as it opens (the main window when none is); it stays
  // above that window, which gets the front back when the box closes.
  virtual bool Show(std::string_view text, BoxStyle style, std::string_view title = {},
                    Handle owner = 0) = 0;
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

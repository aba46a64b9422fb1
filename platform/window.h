#pragma once
// Windows as the ui sees them: a form built from a layout in twips, its
// controls addressed by id, and the notifications it raises.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/refusal.h"

namespace vardigo::platform {

using Handle = std::uintptr_t;  // an opaque window or icon handle

// A twip is a twentieth of a point; the logical inch holds this many, and
// the DPI counts its pixels.
inline constexpr int kTwipsPerInch = 1440;

enum class ControlKind { Label, TextBox, Button, ListBox };

struct ControlSpec {
  int id;
  ControlKind kind;
  int left, top, width, height;  // twips
  std::string_view text;
  bool link = false;      // blue, underlined, centred, clickable
  bool readOnly = false;  // text boxes only
  // What a screen reader announces, where the text shown is not the
  // control's name (a text box shows its value, a list box nothing).
  std::string_view name = {};
};

struct FormSpec {
  std::string_view caption;
  int clientWidth, clientHeight;  // twips
  bool toolWindow;
  std::span<const ControlSpec> controls;
  // A fixed white background; without it the window takes the system's
  // window colours.
  bool whiteBackground = false;
  // The buttons Enter and Esc press, 0 for none. Enter on a focused button
  // presses that one.
  int defaultButton = 0;
  int cancelButton = 0;
};

enum class WindowState { Normal, Minimized };

// What a form tells its handlers. The Win32 layer turns messages into these.
class FormEvents {
 public:
  virtual ~FormEvents() = default;
  virtual void OnClick(int control) = 0;
  virtual void OnCloseBox() = 0;
  virtual void OnResize() {}
  // x in twips, with the screen's twips per pixel.
  virtual void OnPointerMove(double xTwips, double twipsPerPixel) {
    (void)xTwips;
    (void)twipsPerPixel;
  }
  virtual void OnShellRestart() {}
  // The user logs off or the system shuts down.
  virtual void OnEndSession() {}
};

// The main window: always loaded while the process lives.
class MainWindow {
 public:
  virtual ~MainWindow() = default;
  virtual void SetEvents(FormEvents* events) = 0;
  virtual Refusal Create() = 0;  // hidden; once, before anything else
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  virtual void Repaint() = 0;
  virtual WindowState State() const = 0;
  // Raises OnResize before it returns when the state changes; setting the
  // state the window already has is no resize, as on Windows.
  virtual void SetState(WindowState state) = 0;
  // SetForegroundWindow: active, with the keyboard in its control that had it
  // last (at first its first one), once it is shown.
  virtual void BringToFront() = 0;
  virtual Handle WindowHandle() const = 0;
  virtual Handle IconHandle() const = 0;  // as the notification area draws it: the small one
  virtual std::string Text(int control) const = 0;
  virtual void SetText(int control, std::string_view text) = 0;
};

// A secondary window that can be unloaded: loading it creates it hidden with
// the layout's empty controls, unloading discards it.
class ListWindow {
 public:
  virtual ~ListWindow() = default;
  virtual void SetEvents(FormEvents* events) = 0;
  virtual Refusal Load() = 0;
  virtual void Unload() = 0;
  // Showing does not take the front; BringToFront does, as the main window's.
  virtual void SetVisible(bool visible) = 0;
  virtual void BringToFront() = 0;
  virtual Handle WindowHandle() const = 0;  // 0 while unloaded
  virtual void Append(std::string_view item) = 0;
  virtual void Clear() = 0;
};

}  // namespace vardigo::platform

#pragma once
// A top-level window built from a FormSpec. It only draws and translates:
// each message it cares about becomes one call on the form's FormEvents.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/tick_events.h"
#include "platform/window.h"

namespace vardigo::win32 {

class LayoutWindow {
 public:
  // `smallIcon` is what Windows draws at 16 px (96 DPI); none: `icon` scaled.
  LayoutWindow(HINSTANCE instance, const platform::FormSpec& spec, const wchar_t* className,
               HICON icon, HICON smallIcon = nullptr);
  ~LayoutWindow();
  LayoutWindow(const LayoutWindow&) = delete;
  LayoutWindow& operator=(const LayoutWindow&) = delete;

  // The form's handlers, built after the window object they drive.
  void SetEvents(platform::FormEvents* events) { events_ = events; }
  // Where the window's timers go.
  void SetTickEvents(platform::TickEvents* events) { tickEvents_ = events; }
  // Hidden, centred on the screen, controls as laid out at its DPI; nothing
  // is left of it when Windows refuses any part.
  platform::Refusal Create();
  void Destroy();
  HWND Handle() const { return hwnd_; }
  // Shown with ShowWindow's `how`; a window asked to the front while hidden
  // comes to the front now.
  void Show(int how);
  // Active, on top, with the keyboard in the control that had it last (at
  // first the first one). A hidden window takes no key: it is only marked,
  // and comes to the front when it is shown.
  void BringToFront();
  // From our own list: GetDlgItem walks the children, which under Wine is a
  // server round trip on every call, and the tick reads a control each time.
  HWND Control(int id) const;
  std::string Text(int id) const;
  void SetText(int id, std::string_view text);

  // For the list box: keeps the horizontal scroll range wide enough.
  void AppendItem(int id, std::string_view text);
  void ClearItems(int id);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
  bool CreateControls();
  // Fonts for dpi_, then every control placed at dpi_.
  void ApplyDpi();
  void LayOutControls();
  // Moved to a monitor of another DPI: the layout again at the new DPI, in the
  // rectangle the system suggests.
  void OnDpiChanged(int dpi, const RECT& suggested);
  // The list box's horizontal scroll range, measured again in today's font.
  void MeasureItems();
  int TextWidth(const std::wstring& text) const;
  // A button or the link of this window: what Enter presses when it has the focus.
  bool Pressable(HWND control) const;
  void DrawLink(const DRAWITEMSTRUCT& item, const platform::ControlSpec& control);
  // While a modal dialog of ours waits, our windows are disabled; one of them
  // shown, raised or activated hands the front back to the dialog.
  void RaiseWaitingDialog();
  int ItemWidth(const std::wstring& text) const { return TextWidth(text) + Px(90); }
  int Px(int twips) const { return MulDiv(twips, dpi_, 1440); }

  HINSTANCE instance_;
  const platform::FormSpec& spec_;
  platform::FormEvents* events_ = nullptr;
  platform::TickEvents* tickEvents_ = nullptr;
  const wchar_t* className_;
  DWORD classRefused_ = 0;  // why the class could not be registered
  HWND hwnd_ = nullptr;
  HWND lastFocus_ = nullptr;  // given back when the window is active again
  bool frontWanted_ = false;
  bool raisePosted_ = false;
  std::vector<std::pair<int, HWND>> controls_;  // id and window, as created
  int dpi_ = 96;
  int fontDpi_ = 0;  // the DPI font_ and linkFont_ were made for
  HFONT font_ = nullptr;
  HFONT linkFont_ = nullptr;
  HBRUSH white_ = nullptr;
  int widestItem_ = 0;
  bool ready_ = false;
  // Every window object alive, newest first: how Proc finds its own.
  static LayoutWindow* first_;
  LayoutWindow* next_;
  // The text last read of one edit, until the edit says it changed
  // (EN_CHANGE): the tick reads the interval box each time, and a read is a
  // message through user32 into the edit's own code, costly when cold.
  mutable int readId_ = 0;
  mutable std::string readText_;
  mutable bool readValid_ = false;
};

// The main window: created once, lives as long as the process.
class Win32MainWindow final : public platform::MainWindow, public platform::TimerBackend {
 public:
  Win32MainWindow(HINSTANCE instance, const platform::FormSpec& spec, HICON icon,
                  HICON smallIcon = nullptr);
  void SetEvents(platform::FormEvents* events) override { window_.SetEvents(events); }
  void SetTickEvents(platform::TickEvents* events) override { window_.SetTickEvents(events); }
  platform::Refusal Create() override { return window_.Create(); }
  HWND Hwnd() const { return window_.Handle(); }

  void Show() override;
  void Hide() override;
  void Repaint() override;
  platform::WindowState State() const override;
  void SetState(platform::WindowState state) override;
  void BringToFront() override;
  platform::Handle WindowHandle() const override;
  // The small icon: the notification area draws at the small size, and a
  // large icon scaled down there loses its outline.
  platform::Handle IconHandle() const override;
  std::string Text(int control) const override { return window_.Text(control); }
  void SetText(int control, std::string_view text) override { window_.SetText(control, text); }

  platform::Refusal Arm(std::uint32_t periodMs) override;
  void Disarm() override;
  platform::Refusal ArmSettle(std::uint32_t ms) override;
  void DisarmSettle() override;
  std::int64_t NowMs() override;

 private:
  LayoutWindow window_;
  HICON smallIcon_;
};

// The event list window: created on load, destroyed on unload.
class Win32ListWindow final : public platform::ListWindow {
 public:
  Win32ListWindow(HINSTANCE instance, const platform::FormSpec& spec, int listId, HICON icon,
                  HICON smallIcon = nullptr);
  void SetEvents(platform::FormEvents* events) override { window_.SetEvents(events); }
  HWND Hwnd() const { return window_.Handle(); }

  platform::Refusal Load() override { return window_.Create(); }
  void Unload() override { window_.Destroy(); }
  void SetVisible(bool visible) override;
  void BringToFront() override { window_.BringToFront(); }
  void Append(std::string_view item) override { window_.AppendItem(listId_, item); }
  void Clear() override { window_.ClearItems(listId_); }

 private:
  LayoutWindow window_;
  int listId_;
};

}  // namespace vardigo::win32

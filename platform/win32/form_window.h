#pragma once
// A top-level window built from a FormSpec: it creates the window and its
// controls, lays them out at the window's DPI, and translates each message
// it cares about into one call on the form's FormEvents. Who has the front
// is front.h's, the timers timers.h's, the event list's lines event_lines.h's.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/dpi.h"
#include "platform/win32/event_lines.h"
#include "platform/win32/front.h"
#include "platform/win32/icons.h"
#include "platform/window.h"

namespace vardigo::win32 {

class Win32Timers;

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
  // The timers that fire on this window, and where its WM_TIMER goes.
  void SetTimers(Win32Timers* timers) { timers_ = timers; }
  // The icons Windows draws on the window (caption, taskbar, Alt+Tab), from
  // `module`'s icon `resourceId`, fitted to the window's DPI whenever it
  // changes; until set, the class's.
  void SetIcons(HINSTANCE module, int resourceId) {
    iconModule_ = module;
    iconId_ = resourceId;
  }
  HICON SmallIcon() const { return icons_.smallIcon; }
  // Hidden, centred on the screen, controls as laid out at its DPI; nothing
  // is left of it when Windows refuses any part.
  platform::Refusal Create();
  void Destroy();
  HWND Hwnd() const { return hwnd_; }
  // From our own list: GetDlgItem asks the server for the children under
  // Wine, and the tick reads the interval box each time.
  HWND Control(int id) const;

 protected:
  // Who has the front, and the showing and hiding that decide it.
  Front& InFront() { return front_; }
  int Dpi() const { return dpi_; }
  // The lines of its list box, measured again when the DPI changes.
  void SetLines(EventLines* lines) { lines_ = lines; }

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
  void FitIcons();
  // A button or the link of this window: what Enter presses when it has the focus.
  bool Pressable(HWND control) const;
  int Px(int twips) const { return win32::Px(twips, dpi_); }

  HINSTANCE instance_;
  const platform::FormSpec& spec_;
  platform::FormEvents* events_ = nullptr;
  Win32Timers* timers_ = nullptr;
  EventLines* lines_ = nullptr;
  const wchar_t* className_;
  DWORD classRefused_ = 0;  // why the class could not be registered
  HWND hwnd_ = nullptr;
  Front front_;
  std::vector<std::pair<int, HWND>> controls_;  // id and window, as created
  int dpi_ = 96;
  int fontDpi_ = 0;  // the DPI font_ and linkFont_ were made for
  HFONT font_ = nullptr;
  HFONT linkFont_ = nullptr;
  HBRUSH white_ = nullptr;
  HINSTANCE iconModule_ = nullptr;
  int iconId_ = 0;
  AppIcons icons_;  // at dpi_, shown on the window
  bool ready_ = false;
};

// The main window: created once, lives as long as the process.
class Win32MainWindow final : public LayoutWindow, public platform::MainWindow {
 public:
  Win32MainWindow(HINSTANCE instance, const platform::FormSpec& spec, HICON icon,
                  HICON smallIcon = nullptr);
  void SetEvents(platform::FormEvents* events) override { LayoutWindow::SetEvents(events); }
  platform::Refusal Create() override { return LayoutWindow::Create(); }

  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void Repaint() override;
  platform::WindowState State() const override;
  void SetState(platform::WindowState state) override;
  void BringToFront() override;
  platform::Handle WindowHandle() const override;
  // The small icon at the window's DPI: the notification area draws at the
  // small size, and a large icon scaled down there loses its outline.
  platform::Handle IconHandle() const override;
  std::string Text(int control) const override;
  void SetText(int control, std::string_view text) override;

 private:
  HICON smallIcon_;
};

// The event list window: created on load, destroyed on unload.
class Win32ListWindow final : public LayoutWindow, public platform::ListWindow {
 public:
  Win32ListWindow(HINSTANCE instance, const platform::FormSpec& spec, int listId, HICON icon,
                  HICON smallIcon = nullptr);
  void SetEvents(platform::FormEvents* events) override { LayoutWindow::SetEvents(events); }

  platform::Refusal Load() override;
  void Unload() override { Destroy(); }
  // Shown with its newest line in view.
  void SetVisible(bool visible) override;
  void BringToFront() override;
  platform::Handle WindowHandle() const override;
  void Append(std::string_view item) override { lines_.Append(item); }
  void Clear() override { lines_.Clear(); }

 private:
  int listId_;
  EventLines lines_;
};

}  // namespace vardigo::win32

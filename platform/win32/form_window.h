#pragma once
// A top-level window built from a FormSpec: it creates the window and its
// controls, lays them out at the window's DPI, and translates each message
// it cares about into one call on the form's FormEvents. Who has the front
// is front.h's, the timers timers.h's.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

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
  HWND Handle() const { return hwnd_; }
  // Shown with ShowWindow's `how`; a window asked to the front while hidden
  // comes to the front now.
  void Show(int how);
  void BringToFront() { front_.BringToFront(); }
  // From our own list: GetDlgItem asks the server for the children under
  // Wine, and the tick reads the interval box each time.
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
  void FitIcons();
  // The list box's horizontal scroll range, measured again in today's font.
  void MeasureItems();
  int TextWidth(const std::wstring& text) const;
  // A button or the link of this window: what Enter presses when it has the focus.
  bool Pressable(HWND control) const;
  int ItemWidth(const std::wstring& text) const { return TextWidth(text) + Px(90); }
  int Px(int twips) const { return MulDiv(twips, dpi_, platform::kTwipsPerInch); }

  HINSTANCE instance_;
  const platform::FormSpec& spec_;
  platform::FormEvents* events_ = nullptr;
  Win32Timers* timers_ = nullptr;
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
  int widestItem_ = 0;
  bool ready_ = false;
};

// The main window: created once, lives as long as the process.
class Win32MainWindow final : public platform::MainWindow {
 public:
  Win32MainWindow(HINSTANCE instance, const platform::FormSpec& spec, HICON icon,
                  HICON smallIcon = nullptr);
  void SetEvents(platform::FormEvents* events) override { window_.SetEvents(events); }
  void SetTimers(Win32Timers* timers) { window_.SetTimers(timers); }
  void SetIcons(HINSTANCE module, int resourceId) { window_.SetIcons(module, resourceId); }
  platform::Refusal Create() override { return window_.Create(); }
  HWND Hwnd() const { return window_.Handle(); }

  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void Repaint() override;
  platform::WindowState State() const override;
  void SetState(platform::WindowState state) override;
  void BringToFront() override { window_.BringToFront(); }
  platform::Handle WindowHandle() const override;
  // The small icon at the window's DPI: the notification area draws at the
  // small size, and a large icon scaled down there loses its outline.
  platform::Handle IconHandle() const override;
  std::string Text(int control) const override { return window_.Text(control); }
  void SetText(int control, std::string_view text) override { window_.SetText(control, text); }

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
  void SetIcons(HINSTANCE module, int resourceId) { window_.SetIcons(module, resourceId); }
  HWND Hwnd() const { return window_.Handle(); }

  platform::Refusal Load() override { return window_.Create(); }
  void Unload() override { window_.Destroy(); }
  void SetVisible(bool visible) override;
  void BringToFront() override { window_.BringToFront(); }
  platform::Handle WindowHandle() const override;
  void Append(std::string_view item) override { window_.AppendItem(listId_, item); }
  void Clear() override { window_.ClearItems(listId_); }

 private:
  LayoutWindow window_;
  int listId_;
};

}  // namespace vardigo::win32

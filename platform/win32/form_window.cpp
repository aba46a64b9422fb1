#include "platform/win32/form_window.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/win32/dpi.h"
#include "platform/win32/link.h"
#include "platform/win32/text.h"
#include "platform/win32/timers.h"

namespace vardigo::win32 {

namespace {

// Window creation and FrameAround share this style, so the computed frame fits the real one.
// Without WS_THICKFRAME the user cannot drag the border to another size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// Broadcast by a new shell; registered once for the process.
UINT TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

// Null for an id the form does not describe, such as the -1 of the hidden name labels; callers
// rely on that to leave such windows to the default handling.
const platform::ControlSpec* FindControl(const platform::FormSpec& spec, int id) {
  for (const auto& c : spec.controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

std::string TextOf(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return Narrow(text);
}

}  // namespace

LayoutWindow::LayoutWindow(HINSTANCE instance, const platform::FormSpec& spec,
                           const wchar_t* className, HICON icon, HICON smallIcon)
    : instance_(instance), spec_(spec), className_(className) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &LayoutWindow::Proc;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hIconSm = smallIcon ? smallIcon : icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  white_ = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.hbrBackground = spec.whiteBackground
                         ? white_
                         : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = className;
  if (!RegisterClassExW(&wc)) {
    const DWORD error = GetLastError();
    // Registered already by an earlier window object of ours: that class serves.
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    if (error != ERROR_CLASS_ALREADY_EXISTS || !GetClassInfoExW(instance, className, &known) ||
        known.lpfnWndProc != &LayoutWindow::Proc) {
      classRefused_ = error;
    }
  }
}

// The window goes first: its controls use the fonts until they are destroyed.
LayoutWindow::~LayoutWindow() {
  Destroy();
  if (font_) DeleteObject(font_);
  if (linkFont_) DeleteObject(linkFont_);
}

platform::Refusal LayoutWindow::Create() {
  if (hwnd_) return {};
  if (classRefused_) return SystemMessage(classRefused_);
  const DWORD exStyle = spec_.toolWindow ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
  // Cleared, so a refusal is told with its own reason, or none, never an
  // earlier call's.
  SetLastError(ERROR_SUCCESS);
  // Made empty at the origin, on the primary monitor, to learn the DPI it
  // will be drawn at before anything is sized.
  hwnd_ = CreateWindowExW(exStyle, className_, Widen(spec_.caption).c_str(), kStyle, 0, 0, 0, 0,
                          nullptr, nullptr, instance_, this);
  if (!hwnd_) return RefusalText(GetLastError());
  dpi_ = WindowDpi(hwnd_);
  SetLastError(ERROR_SUCCESS);
  if (!CreateControls()) {
    const DWORD error = GetLastError();
    Destroy();
    return RefusalText(error);
  }
  HWND first = nullptr;
  for (const auto& [id, control] : controls_) {
    if (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) {
      first = control;
      break;
    }
  }
  front_.Attach(hwnd_, first);
  if (timers_) timers_->Attach(hwnd_);
  FitIcons();

  const RECT frame =
      FrameAround(Px(spec_.clientWidth), Px(spec_.clientHeight), kStyle, exStyle, dpi_);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + (work.right - work.left - width) / 2;
  const int y = work.top + (work.bottom - work.top - height) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ready_ = true;
  return {};
}

HWND LayoutWindow::Control(int id) const {
  for (const auto& [controlId, control] : controls_) {
    if (controlId == id) return control;
  }
  return nullptr;
}

void LayoutWindow::Destroy() {
  if (!hwnd_) return;
  controls_.clear();
  front_.Detach();
  if (timers_) timers_->Attach(nullptr);
  ready_ = false;
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  DestroyWindow(hwnd);
  for (HICON icon : {icons_.largeIcon, icons_.smallIcon}) {
    if (icon) DestroyIcon(icon);
  }
  icons_ = {};
}

void LayoutWindow::FitIcons() {
  if (!iconId_) return;
  const AppIcons old = icons_;
  icons_ = LoadAppIcons(iconModule_, iconId_, dpi_);
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons_.largeIcon));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons_.smallIcon));
  // Only now does the window show none of the old ones; the shell keeps its
  // own copy of an icon it was given.
  for (HICON icon : {old.largeIcon, old.smallIcon}) {
    if (icon) DestroyIcon(icon);
  }
}

bool LayoutWindow::CreateControls() {
  for (const auto& c : spec_.controls) {
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    std::string_view text = c.text;
    switch (c.kind) {
      case platform::ControlKind::Label:
        if (c.link) {
          cls = L"BUTTON";
          style |= kLinkStyle;
        } else {
          // A plain label never wraps: see LayOutControls.
          style |= SS_LEFT | SS_LEFTNOWORDWRAP;
        }
        break;
      case platform::ControlKind::TextBox:
        cls = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (c.readOnly ? ES_READONLY : 0);
        exStyle = WS_EX_CLIENTEDGE;
        // A screen reader names a text box by the label just before it in
        // z-order; this one shows none, so it gets a hidden one.
        if (!c.name.empty() &&
            !CreateWindowExW(0, L"STATIC", Widen(c.name).c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX,
                             0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)),
                             instance_, nullptr)) {
          return false;
        }
        break;
      case platform::ControlKind::Button:
        cls = L"BUTTON";
        style |= WS_TABSTOP | BS_MULTILINE |
                 (c.id == spec_.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
      case platform::ControlKind::ListBox:
        cls = L"LISTBOX";
        style |= WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
        exStyle = WS_EX_CLIENTEDGE;
        // A list box draws no text of its own; its text is its name.
        if (!c.name.empty()) text = c.name;
        break;
    }
    HWND control =
        CreateWindowExW(exStyle, cls, Widen(text).c_str(), style, 0, 0, 0, 0, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance_, nullptr);
    if (!control) return false;
    controls_.emplace_back(c.id, control);
  }
  ApplyDpi();
  return true;
}

// New fonts are made only when dpi_ differs from the DPI of the present ones, so creating the
// window again at the same DPI reuses them. They must exist before LayOutControls, which measures
// labels with font_.
void LayoutWindow::ApplyDpi() {
  HFONT oldFont = nullptr;
  HFONT oldLinkFont = nullptr;
  if (fontDpi_ != dpi_) {
    oldFont = font_;
    oldLinkFont = linkFont_;
    font_ = MakeFont(dpi_, false);
    linkFont_ = MakeFont(dpi_, true);
    fontDpi_ = dpi_;
  }
  LayOutControls();
  // Only now does no control hold the old fonts.
  if (oldFont) DeleteObject(oldFont);
  if (oldLinkFont) DeleteObject(oldLinkFont);
}

void LayoutWindow::LayOutControls() {
  for (const auto& c : spec_.controls) {
    HWND child = Control(c.id);
    int width = Px(c.width);
    if (c.kind == platform::ControlKind::Label && !c.link) {
      // The layout was drawn for a narrower font; a label that wrapped would
      // lose its second line, so it may grow to the right instead.
      const std::wstring text = Widen(c.text);
      width = std::max(
          width, std::min(TextWidth(hwnd_, font_, text.c_str(), static_cast<int>(text.size())),
                          Px(spec_.clientWidth - c.left)));
    }
    SetWindowPos(child, nullptr, Px(c.left), Px(c.top), width, Px(c.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(c.link ? linkFont_ : font_),
                 ready_ ? TRUE : FALSE);
  }
}

void LayoutWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  if (dpi <= 0) return;
  dpi_ = dpi;
  ApplyDpi();
  if (lines_) lines_->Measure(dpi_);
  FitIcons();
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK LayoutWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<LayoutWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Until Create has laid it out, and once Destroy has begun, the window is
  // Windows' alone.
  if (!self || !self->ready_) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_DPICHANGED) {
    self->OnDpiChanged(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
    return 0;
  }
  if (LRESULT result; self->front_.OnMessage(msg, wp, lp, result)) return result;
  if (msg == WM_TIMER && self->timers_ && self->timers_->Fired(wp)) return 0;
  if (!self->events_) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->OnMessage(msg, wp, lp);
}

LRESULT LayoutWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: {
      if (HIWORD(wp) != BN_CLICKED) return 0;
      int id = LOWORD(wp);
      // Enter and Esc, from the dialog manager: Enter presses the focused
      // button, else the default one; Esc the cancel button.
      if (id == IDOK) id = Pressable(GetFocus()) ? GetDlgCtrlID(GetFocus()) : spec_.defaultButton;
      if (id == IDCANCEL) id = spec_.cancelButton;
      const auto* control = FindControl(spec_, id);
      if (control && (control->kind == platform::ControlKind::Button || control->link)) {
        events_->OnClick(id);
      }
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      const auto* control = FindControl(spec_, static_cast<int>(item->CtlID));
      if (!control || !control->link) break;
      DrawLink(*item, Widen(control->text), linkFont_, white_);
      return TRUE;
    }
    case WM_ENDSESSION:
      // FALSE: another program cancelled the logoff, and watching goes on.
      if (wp) events_->OnEndSession();
      return 0;
    case WM_CLOSE:
      events_->OnCloseBox();
      return 0;
    case WM_SIZE:
      events_->OnResize();
      return 0;
    case WM_MOUSEMOVE: {
      const double twipsPerPixel = static_cast<double>(platform::kTwipsPerInch) / dpi_;
      events_->OnPointerMove(GET_X_LPARAM(lp) * twipsPerPixel, twipsPerPixel);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wp);
      const auto* control = FindControl(spec_, GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
      if (!control || control->kind != platform::ControlKind::Label) break;
      // Text and background as a pair: dark on the fixed white, the system's
      // window text on the system's window colour.
      if (spec_.whiteBackground) {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(white_);
      }
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_SETCURSOR: {
      const auto* control = FindControl(spec_, GetDlgCtrlID(reinterpret_cast<HWND>(wp)));
      if (control && control->link) {
        SetLinkCursor();
        return TRUE;
      }
      break;
    }
    default:
      if (msg == TaskbarCreatedMessage()) {
        events_->OnShellRestart();
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

// False for a focused text box or list, which sends Enter to the default button instead.
bool LayoutWindow::Pressable(HWND control) const {
  if (!control || GetParent(control) != hwnd_) return false;
  const auto* spec = FindControl(spec_, GetDlgCtrlID(control));
  return spec && (spec->kind == platform::ControlKind::Button || spec->link);
}

Win32MainWindow::Win32MainWindow(HINSTANCE instance, const platform::FormSpec& spec, HICON icon,
                                 HICON smallIcon)
    : LayoutWindow(instance, spec, L"VardigoMain", icon, smallIcon),
      smallIcon_(smallIcon ? smallIcon : icon) {}

void Win32MainWindow::Show() { InFront().Show(SW_SHOW); }

void Win32MainWindow::Hide() { InFront().Hide(); }

bool Win32MainWindow::Visible() const { return IsWindowVisible(Hwnd()) != FALSE; }

void Win32MainWindow::Repaint() {
  // Paints before returning instead of waiting for the message loop. The children are named
  // because WS_CLIPCHILDREN leaves them out of the window's own painting.
  RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

platform::WindowState Win32MainWindow::State() const {
  return IsIconic(Hwnd()) ? platform::WindowState::Minimized : platform::WindowState::Normal;
}

void Win32MainWindow::SetState(platform::WindowState state) {
  if (state == platform::WindowState::Minimized) {
    ShowWindow(Hwnd(), SW_MINIMIZE);
  } else if (IsIconic(Hwnd())) {
    ShowWindow(Hwnd(), SW_RESTORE);
  }
}

void Win32MainWindow::BringToFront() { InFront().BringToFront(); }

platform::Handle Win32MainWindow::WindowHandle() const {
  return reinterpret_cast<platform::Handle>(Hwnd());
}

platform::Handle Win32MainWindow::IconHandle() const {
  HICON fitted = SmallIcon();
  return reinterpret_cast<platform::Handle>(fitted ? fitted : smallIcon_);
}

std::string Win32MainWindow::Text(int control) const { return TextOf(Control(control)); }

void Win32MainWindow::SetText(int control, std::string_view text) {
  SetWindowTextW(Control(control), Widen(text).c_str());
}

Win32ListWindow::Win32ListWindow(HINSTANCE instance, const platform::FormSpec& spec, int listId,
                                 HICON icon, HICON smallIcon)
    : LayoutWindow(instance, spec, L"VardigoEvents", icon, smallIcon), listId_(listId) {
  SetLines(&lines_);
}

platform::Refusal Win32ListWindow::Load() {
  const bool made = Hwnd() != nullptr;
  auto refused = Create();
  if (!made && !refused) lines_.Attach(Control(listId_), Dpi());
  return refused;
}

// Shown without taking the front: the ui brings it there when it wants to.
void Win32ListWindow::SetVisible(bool visible) {
  if (visible) {
    InFront().Show(SW_SHOWNA);
    lines_.ShowNewest();
  } else {
    InFront().Hide();
  }
}

void Win32ListWindow::BringToFront() { InFront().BringToFront(); }

platform::Handle Win32ListWindow::WindowHandle() const {
  return reinterpret_cast<platform::Handle>(Hwnd());
}

}  // namespace vardigo::win32

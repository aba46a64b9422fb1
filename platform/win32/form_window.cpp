#include "platform/win32/form_window.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/win32/text.h"

namespace vardigo::win32 {

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT_PTR kSettleTimerId = 2;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// Broadcast by a new shell; registered once for the process.
UINT TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The per-window DPI calls came with Windows 10 1607; looked up at run time so
// the program still starts where every window has the screen's DPI.
template <typename Fn>
Fn User32Entry(const char* name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int WindowDpi(HWND hwnd) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = User32Entry<DpiForWindow>("GetDpiForWindow");
  const UINT dpi = dpiForWindow ? dpiForWindow(hwnd) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : ScreenDpi();
}

// The window rectangle around a client area, with the frame drawn at `dpi`.
RECT FrameAround(int width, int height, DWORD exStyle, int dpi) {
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Entry<AdjustForDpi>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, width, height};
  if (adjustForDpi && adjustForDpi(&frame, kStyle, FALSE, exStyle, static_cast<UINT>(dpi))) {
    return frame;
  }
  frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, kStyle, FALSE, exStyle);
  return frame;
}

HFONT MakeFont(int dpi, bool underline) {
  return CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, underline ? TRUE : FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg 2");
}

const platform::ControlSpec* FindControl(const platform::FormSpec& spec, int id) {
  for (const auto& c : spec.controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

}  // namespace

LayoutWindow::LayoutWindow(HINSTANCE instance, const platform::FormSpec& spec,
                           const wchar_t* className, HICON icon)
    : instance_(instance), spec_(spec), className_(className) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &LayoutWindow::Proc;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
  white_ = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

LayoutWindow::~LayoutWindow() {
  Destroy();
  if (font_) DeleteObject(font_);
  if (linkFont_) DeleteObject(linkFont_);
}

void LayoutWindow::Create() {
  if (hwnd_) return;
  const DWORD exStyle = spec_.toolWindow ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
  // Made empty at the origin, on the primary monitor, to learn the DPI it
  // will be drawn at before anything is sized.
  hwnd_ = CreateWindowExW(exStyle, className_, Widen(spec_.caption).c_str(), kStyle, 0, 0, 0, 0,
                          nullptr, nullptr, instance_, this);
  if (!hwnd_) return;
  dpi_ = WindowDpi(hwnd_);
  CreateControls();

  const RECT frame = FrameAround(Px(spec_.clientWidth), Px(spec_.clientHeight), exStyle, dpi_);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + (work.right - work.left - width) / 2;
  const int y = work.top + (work.bottom - work.top - height) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  widestItem_ = 0;
  ready_ = true;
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
  ready_ = false;
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  DestroyWindow(hwnd);
}

void LayoutWindow::CreateControls() {
  for (const auto& c : spec_.controls) {
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (c.kind) {
      case platform::ControlKind::Label:
        // A plain label never wraps: see LayOutControls.
        style |= c.link ? (SS_CENTER | SS_NOTIFY) : (SS_LEFT | SS_LEFTNOWORDWRAP);
        break;
      case platform::ControlKind::TextBox:
        cls = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (c.readOnly ? ES_READONLY : 0);
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case platform::ControlKind::Button:
        cls = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
        break;
      case platform::ControlKind::ListBox:
        cls = L"LISTBOX";
        style |= WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    }
    controls_.emplace_back(
        c.id,
        CreateWindowExW(exStyle, cls, Widen(c.text).c_str(), style, 0, 0, 0, 0, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance_, nullptr));
  }
  ApplyDpi();
}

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
      width = std::max(width, std::min(TextWidth(Widen(c.text)), Px(spec_.clientWidth - c.left)));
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
  MeasureItems();
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void LayoutWindow::MeasureItems() {
  for (const auto& c : spec_.controls) {
    if (c.kind != platform::ControlKind::ListBox) continue;
    HWND list = Control(c.id);
    int widest = 0;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      if (length < 0) continue;
      std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<std::size_t>(length));
      widest = std::max(widest, ItemWidth(item));
    }
    widestItem_ = widest;
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
  }
}

int LayoutWindow::TextWidth(const std::wstring& text) const {
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return size.cx + 2;
}

std::string LayoutWindow::Text(int id) const {
  HWND control = Control(id);
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return Narrow(text);
}

void LayoutWindow::SetText(int id, std::string_view text) {
  SetWindowTextW(Control(id), Widen(text).c_str());
}

void LayoutWindow::AppendItem(int id, std::string_view text) {
  HWND list = Control(id);
  const std::wstring wide = Widen(text);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  const int width = ItemWidth(wide);
  if (width > widestItem_) {
    widestItem_ = width;
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widestItem_), 0);
  }
}

void LayoutWindow::ClearItems(int id) {
  SendMessageW(Control(id), LB_RESETCONTENT, 0, 0);
  widestItem_ = 0;
  SendMessageW(Control(id), LB_SETHORIZONTALEXTENT, 0, 0);
}

LRESULT CALLBACK LayoutWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<LayoutWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<LayoutWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || !self->ready_ || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  // The window's own business, whoever handles the form.
  if (msg == WM_DPICHANGED) {
    self->OnDpiChanged(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
    return 0;
  }
  if (!self->events_) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->OnMessage(msg, wp, lp);
}

LRESULT LayoutWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      const auto* control = FindControl(spec_, id);
      // BN_CLICKED and STN_CLICKED are both 0; IDOK and IDCANCEL from the
      // dialog manager name no control and press nothing.
      if (control && HIWORD(wp) == BN_CLICKED &&
          (control->kind == platform::ControlKind::Button || control->link)) {
        events_->OnClick(id);
      }
      return 0;
    }
    case WM_CLOSE:
      events_->OnCloseBox();
      return 0;
    case WM_SIZE:
      events_->OnResize();
      return 0;
    case WM_MOUSEMOVE: {
      const double twipsPerPixel = 1440.0 / dpi_;
      events_->OnPointerMove(GET_X_LPARAM(lp) * twipsPerPixel, twipsPerPixel);
      return 0;
    }
    case WM_TIMER:
      if (!tickEvents_) break;
      if (wp == kTimerId) {
        tickEvents_->TimerFired();
      } else if (wp == kSettleTimerId) {
        KillTimer(hwnd_, kSettleTimerId);  // it fires once
        tickEvents_->SettleElapsed();
      }
      return 0;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wp);
      const auto* control = FindControl(spec_, GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
      if (!control || control->kind != platform::ControlKind::Label) break;
      SetBkColor(dc, RGB(255, 255, 255));
      SetTextColor(dc, control->link ? RGB(0, 0, 255) : GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(white_);
    }
    case WM_SETCURSOR: {
      const auto* control = FindControl(spec_, GetDlgCtrlID(reinterpret_cast<HWND>(wp)));
      if (control && control->link) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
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

Win32MainWindow::Win32MainWindow(HINSTANCE instance, const platform::FormSpec& spec, HICON icon)
    : window_(instance, spec, L"VardigoMain", icon), icon_(icon) {}

void Win32MainWindow::Show() { ShowWindow(Hwnd(), SW_SHOW); }

void Win32MainWindow::Hide() { ShowWindow(Hwnd(), SW_HIDE); }

void Win32MainWindow::Repaint() {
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

void Win32MainWindow::BringToFront() { SetForegroundWindow(Hwnd()); }

platform::Handle Win32MainWindow::WindowHandle() const {
  return reinterpret_cast<platform::Handle>(Hwnd());
}

platform::Handle Win32MainWindow::IconHandle() const {
  return reinterpret_cast<platform::Handle>(icon_);
}

void Win32MainWindow::Arm(std::uint32_t periodMs) { SetTimer(Hwnd(), kTimerId, periodMs, nullptr); }

void Win32MainWindow::Disarm() { KillTimer(Hwnd(), kTimerId); }

void Win32MainWindow::ArmSettle(std::uint32_t ms) { SetTimer(Hwnd(), kSettleTimerId, ms, nullptr); }

void Win32MainWindow::DisarmSettle() { KillTimer(Hwnd(), kSettleTimerId); }

std::int64_t Win32MainWindow::NowMs() { return static_cast<std::int64_t>(GetTickCount64()); }

Win32ListWindow::Win32ListWindow(HINSTANCE instance, const platform::FormSpec& spec, int listId,
                                 HICON icon)
    : window_(instance, spec, L"VardigoEvents", icon), listId_(listId) {}

void Win32ListWindow::SetVisible(bool visible) {
  if (visible) {
    ShowWindow(Hwnd(), SW_SHOWNORMAL);
    SetForegroundWindow(Hwnd());
  } else {
    ShowWindow(Hwnd(), SW_HIDE);
  }
}

}  // namespace vardigo::win32

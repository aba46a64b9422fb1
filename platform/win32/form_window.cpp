#include "platform/win32/form_window.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/win32/text.h"

namespace vardigo::win32 {

namespace {

constexpr UINT_PTR kTimerId = 1;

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

LayoutWindow::LayoutWindow(HINSTANCE instance, const platform::FormSpec& spec, const wchar_t* className,
                       HICON icon)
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
  dpi_ = ScreenDpi();
  if (!font_) font_ = MakeFont(dpi_, false);
  if (!linkFont_) linkFont_ = MakeFont(dpi_, true);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = spec_.toolWindow ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
  RECT frame{0, 0, Px(spec_.clientWidth), Px(spec_.clientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + (work.right - work.left - width) / 2;
  const int y = work.top + (work.bottom - work.top - height) / 2;

  hwnd_ = CreateWindowExW(exStyle, className_, Widen(spec_.caption).c_str(), style, x, y, width,
                          height, nullptr, nullptr, instance_, this);
  CreateControls();
  widestItem_ = 0;
  ready_ = true;
}

void LayoutWindow::Destroy() {
  if (!hwnd_) return;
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
        style |= c.link ? (SS_CENTER | SS_NOTIFY) : SS_LEFT;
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
    const std::wstring text = Widen(c.text);
    int width = Px(c.width);
    if (c.kind == platform::ControlKind::Label && !c.link) {
      // The layout was drawn for a narrower font; a label that wrapped would
      // lose its second line, so it may grow to the right instead.
      style |= SS_LEFTNOWORDWRAP;
      width = std::max(width, std::min(TextWidth(text), Px(spec_.clientWidth - c.left)));
    }
    HWND child = CreateWindowExW(
        exStyle, cls, text.c_str(), style, Px(c.left), Px(c.top), width, Px(c.height), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance_, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(c.link ? linkFont_ : font_), FALSE);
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
  const int width = TextWidth(wide) + 6;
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
  if (!self || !self->ready_ || !self->events_ || self->hwnd_ != hwnd) {
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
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
      if (wp == kTimerId) events_->OnTick();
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

platform::Handle Win32MainWindow::IconHandle() const { return reinterpret_cast<platform::Handle>(icon_); }

void Win32MainWindow::Arm(std::uint32_t periodMs) { SetTimer(Hwnd(), kTimerId, periodMs, nullptr); }

void Win32MainWindow::Disarm() { KillTimer(Hwnd(), kTimerId); }

Win32ListWindow::Win32ListWindow(HINSTANCE instance, const platform::FormSpec& spec, int listId, HICON icon)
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

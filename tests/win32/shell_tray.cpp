#include "shell_tray.h"

#include <commctrl.h>
#include <shellapi.h>

namespace shell_tray {

namespace {

constexpr UINT kSendTimeoutMs = 5000;

// The first form of the wide record: naming an icon takes no more.
NOTIFYICONDATAW Naming(HWND owner, UINT id) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = owner;
  data.uID = id;
  return data;
}

LRESULT Send(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wp, lp, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
    return 0;
  }
  return static_cast<LRESULT>(result);
}

// A page in the shell's process for the tooltip messages that carry
// pointers. The layout of TTTOOLINFOW assumes the shell has our bitness.
class RemotePage {
 public:
  explicit RemotePage(DWORD pid)
      : process_(OpenProcess(
            PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
            FALSE, pid)) {
    BOOL ours = FALSE;
    BOOL theirs = FALSE;
    if (!process_ || !IsWow64Process(GetCurrentProcess(), &ours) ||
        !IsWow64Process(process_, &theirs) || ours != theirs) {
      return;
    }
    base_ = static_cast<char*>(
        VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  }
  ~RemotePage() {
    if (base_) VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemotePage(const RemotePage&) = delete;
  RemotePage& operator=(const RemotePage&) = delete;

  static constexpr std::size_t kSize = 4096;
  bool Usable() const { return base_ != nullptr; }
  LPARAM At(std::size_t offset) const { return reinterpret_cast<LPARAM>(base_ + offset); }
  bool Write(std::size_t offset, const void* data, std::size_t size) const {
    SIZE_T done = 0;
    return WriteProcessMemory(process_, base_ + offset, data, size, &done) && done == size;
  }
  bool Read(std::size_t offset, void* data, std::size_t size) const {
    SIZE_T done = 0;
    return ReadProcessMemory(process_, base_ + offset, data, size, &done) && done == size;
  }

 private:
  HANDLE process_;
  char* base_ = nullptr;
};

std::vector<HWND> TooltipsOf(DWORD pid) {
  std::vector<HWND> tooltips;
  for (HWND window = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); window;
       window = FindWindowExW(nullptr, window, TOOLTIPS_CLASSW, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == pid) tooltips.push_back(window);
  }
  return tooltips;
}

// Where a tool of the shell's tooltips shows its icon, if it still does.
// Wine 8's shell draws every icon in the tray window and gives its tool the
// icon's rectangle there; a removed icon leaves its tool with an empty one.
// Wine 10's gives each icon a child window of its own and the tool is that
// whole window (TTF_IDISHWND, no rectangle); the tool goes with the icon.
std::optional<Spot> SpotOf(const TTTOOLINFOW& tool) {
  if (!(tool.uFlags & TTF_IDISHWND)) {
    if (IsRectEmpty(&tool.rect)) return std::nullopt;
    return Spot{tool.hwnd, tool.rect};
  }
  const auto window = reinterpret_cast<HWND>(tool.uId);
  RECT rect{};
  if (!GetClientRect(window, &rect) || IsRectEmpty(&rect)) return std::nullopt;
  return Spot{window, rect};
}

POINT Centre(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

HWND WaitForTray(DWORD timeoutMs) {
  // Under Wine the first ask for the desktop window starts the explorer that
  // draws the desktop and its tray; a finding of windows alone does not.
  GetDesktopWindow();
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr)) return tray;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(20);
  }
}

bool HasIcon(HWND owner, UINT id) {
  NOTIFYICONDATAW data = Naming(owner, id);
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool Forget(HWND owner, UINT id) {
  NOTIFYICONDATAW data = Naming(owner, id);
  return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

std::vector<Shown> ShownIcons() {
  std::vector<Shown> shown;
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (!tray) return shown;
  DWORD pid = 0;
  GetWindowThreadProcessId(tray, &pid);
  RemotePage page(pid);
  if (!page.Usable()) return shown;

  constexpr std::size_t kTextAt = 1024;
  constexpr WPARAM kTextChars = 256;
  for (HWND tooltip : TooltipsOf(pid)) {
    const auto count = Send(tooltip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      TTTOOLINFOW info{};
      info.cbSize = sizeof info;
      if (!page.Write(0, &info, sizeof info) ||
          !Send(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), page.At(0)) ||
          !page.Read(0, &info, sizeof info)) {
        continue;
      }
      const std::optional<Spot> spot = SpotOf(info);
      if (!spot) continue;
      wchar_t text[kTextChars] = {};
      info.lpszText = reinterpret_cast<LPWSTR>(page.At(kTextAt));
      if (!page.Write(0, &info, sizeof info) || !page.Write(kTextAt, text, sizeof text)) continue;
      Send(tooltip, TTM_GETTEXTW, kTextChars, page.At(0));
      if (!page.Read(kTextAt, text, sizeof text)) continue;
      text[kTextChars - 1] = L'\0';
      shown.push_back({text, *spot});
    }
  }
  return shown;
}

std::optional<Spot> IconWithTip(const std::wstring& tip) {
  for (const Shown& icon : ShownIcons()) {
    if (icon.tip == tip) return icon.spot;
  }
  return std::nullopt;
}

COLORREF ColourAt(const Spot& icon) {
  const POINT at = Centre(icon.rect);
  HDC dc = GetDC(icon.window);
  const COLORREF colour = GetPixel(dc, at.x, at.y);
  ReleaseDC(icon.window, dc);
  return colour;
}

void Click(const Spot& icon) {
  const POINT at = Centre(icon.rect);
  PostMessageW(icon.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(icon.window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

StandIn::StandIn() {
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, ready] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &StandIn::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Shell_TrayWnd";
    RegisterClassW(&wc);
    // Topmost, as the shell's own: found first among topmost windows.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0,
                              0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    threadId_ = GetCurrentThreadId();
    SetEvent(ready);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(window_);
  });
  WaitForSingleObject(ready, 10000);
  CloseHandle(ready);
}

StandIn::~StandIn() {
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

std::vector<StandIn::Record> StandIn::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

LRESULT CALLBACK StandIn::Proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<StandIn*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message != WM_COPYDATA || !self) return DefWindowProcW(window, message, wp, lp);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
  if (data->cbData < 2 * sizeof(DWORD)) return FALSE;
  const auto* fields = static_cast<const DWORD*>(data->lpData);
  std::lock_guard lock(self->mutex_);
  self->records_.push_back({static_cast<DWORD>(data->dwData),
                            reinterpret_cast<HWND>(static_cast<ULONG_PTR>(fields[0])), fields[1]});
  return TRUE;
}

}  // namespace shell_tray

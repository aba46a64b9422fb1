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

// The tooltip's record of a tool as a shell of either bitness lays it out:
// a 64-bit shell (a 64-bit Windows' explorer) reads 64-bit pointers.
template <typename Pointer>
struct ToolRecord {
  UINT cbSize;
  UINT uFlags;
  Pointer hwnd;
  Pointer uId;
  RECT rect;
  Pointer hinst;
  Pointer lpszText;
  Pointer lParam;
  Pointer lpReserved;
};
static_assert(sizeof(ToolRecord<UINT32>) == sizeof(TTTOOLINFOW));
static_assert(sizeof(ToolRecord<UINT64>) == 72);

// A page in the shell's process for the tooltip messages that carry
// pointers, which the shell reads in its own bitness.
class RemotePage {
 public:
  explicit RemotePage(DWORD pid)
      : process_(OpenProcess(
            PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
            FALSE, pid)) {
    BOOL ours = FALSE;
    BOOL theirs = FALSE;
    if (!process_ || !IsWow64Process(GetCurrentProcess(), &ours) ||
        !IsWow64Process(process_, &theirs)) {
      return;
    }
    // This 32-bit program on 64-bit Windows, beside a shell that is not.
    wide_ = sizeof(void*) == 8 || (ours && !theirs);
    base_ = static_cast<char*>(
        VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!base_ && wide_) base_ = BelowTwoGiB();
  }
  ~RemotePage() {
    if (base_) VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemotePage(const RemotePage&) = delete;
  RemotePage& operator=(const RemotePage&) = delete;

  static constexpr std::size_t kSize = 4096;
  bool Usable() const { return base_ != nullptr; }
  bool Wide() const { return wide_; }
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
  // A 64-bit shell's page may lie past what a 32-bit pointer holds; a
  // zero-bits mask keeps it low enough for ours.
  char* BelowTwoGiB() const {
    using Allocate = LONG(WINAPI*)(HANDLE, void**, ULONG_PTR, SIZE_T*, ULONG, ULONG);
    const auto allocate = reinterpret_cast<Allocate>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtAllocateVirtualMemory")));
    void* base = nullptr;
    SIZE_T size = kSize;
    if (!allocate || allocate(process_, &base, 0x7FFFFFFF, &size, MEM_COMMIT | MEM_RESERVE,
                              PAGE_READWRITE) != 0) {
      return nullptr;
    }
    return static_cast<char*>(base);
  }

  HANDLE process_;
  char* base_ = nullptr;
  bool wide_ = false;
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

// Every tool of `tooltip` that shows an icon, with its tip, read through the
// shell's page in the shell's own layout of the record.
template <typename Pointer>
void ReadTools(const RemotePage& page, HWND tooltip, std::vector<Shown>& shown) {
  constexpr std::size_t kTextAt = 1024;
  constexpr WPARAM kTextChars = 256;
  const auto count = Send(tooltip, TTM_GETTOOLCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    ToolRecord<Pointer> record{};
    record.cbSize = sizeof record;
    if (!page.Write(0, &record, sizeof record) ||
        !Send(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), page.At(0)) ||
        !page.Read(0, &record, sizeof record)) {
      continue;
    }
    TTTOOLINFOW tool{};
    tool.uFlags = record.uFlags;
    tool.hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(record.hwnd));
    tool.uId = static_cast<UINT_PTR>(record.uId);
    tool.rect = record.rect;
    const std::optional<Spot> spot = SpotOf(tool);
    if (!spot) continue;
    wchar_t text[kTextChars] = {};
    record.lpszText = static_cast<Pointer>(static_cast<UINT_PTR>(page.At(kTextAt)));
    if (!page.Write(0, &record, sizeof record) || !page.Write(kTextAt, text, sizeof text)) continue;
    Send(tooltip, TTM_GETTEXTW, kTextChars, page.At(0));
    if (!page.Read(kTextAt, text, sizeof text)) continue;
    text[kTextChars - 1] = L'\0';
    shown.push_back({text, *spot});
  }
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

  for (HWND tooltip : TooltipsOf(pid)) {
    if (page.Wide()) {
      ReadTools<UINT64>(page, tooltip, shown);
    } else {
      ReadTools<UINT32>(page, tooltip, shown);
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
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0,
                              0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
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

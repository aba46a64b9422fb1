// The yardstick for the benchmark: the least a Win32 program must do to look
// and work like Vardigo. The same window (client size, controls under the
// same ids, icon), the same manifest and the same chooser at start-up; once
// checking, each tick looks up each of the two watched files with one
// FindFirstFileW and its FindClose, compares the entry with the one before
// (size, both times to the second, attributes) and shows a box for a file
// that changed. The entries at the choice are the first ones compared.
//
// By default it also waits for the watched folder's change notification, as
// Vardigo does: a change brings the tick forward once the folder has been
// quiet for 15 ms (100 ms at most), and the message loop waits on the
// notification and the messages together. Like Vardigo it watches each
// ancestor of the folder for folder names too (the nearest 62 of a deeper
// path), and opens the folder's notification again by its path after any
// of them changes or when it fails. With --timer it ticks on its timer
// alone, like Vardigo before notifications. Whatever Vardigo costs beyond
// this is the price of its own code.
#include <windows.h>
#include <commdlg.h>

#include "look_changed.h"
#include "ui/layout.h"

namespace {

// Vardigo's control ids, which the driver knows both programs' windows by.
namespace form1 = vardigo::ui::form1;

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT_PTR kSettleTimer = 2;
constexpr UINT kQuietMs = 15;
constexpr DWORD kMaxSettleMs = 100;
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                           FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;
constexpr DWORD kPathChars = 32768;
// One wait: the folder, its ancestors, and the messages.
constexpr int kLevels = MAXIMUM_WAIT_OBJECTS - 1;

struct Watched {
  wchar_t* path;  // on the heap: -fdata-sections would store a zeroed global in the file
  bench::Entry entry;
};

Watched g_files[2];
wchar_t* g_folder;
HWND g_window;
HWND g_startStop;
bool g_notified = true;
bool g_running = false;
UINT g_periodMs = 0;
// While checking: [0] the folder's change notification, then each
// ancestor's for folder names, nearest first; null where refused.
HANDLE g_watch[kLevels];
wchar_t* g_levelPath[kLevels];  // each with its backslash
int g_levels = 0;
bool g_listening = false;  // the loop waits on g_watch
bool g_inTick = false;
DWORD g_settleStart = 0;

struct Control {
  int id;
  const wchar_t* cls;
  int left, top, width, height;  // twips
  const wchar_t* text;
  DWORD style;
  DWORD exStyle;
};

constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;

const Control kControls[] = {
    {form1::Location, L"EDIT", 120, 120, 4335, 375, L"", kEdit | ES_READONLY, WS_EX_CLIENTEDGE},
    {form1::Command4, L"BUTTON", 4560, 120, 975, 495, L"Change Location", kButton, 0},
    {form1::Label1, L"STATIC", 120, 600, 2055, 255, L"Interval to Scan (seconds):", SS_LEFT, 0},
    {form1::scaninterval, L"EDIT", 2400, 600, 735, 375, L"10", kEdit, WS_EX_CLIENTEDGE},
    {form1::Label2, L"STATIC", 4560, 720, 975, 255, L"Disclaimer", SS_CENTER | SS_NOTIFY, 0},
    {form1::Command2, L"BUTTON", 120, 1200, 1815, 495, L"Start Checking!", kButton, 0},
    {form1::Command3, L"BUTTON", 2160, 1320, 1335, 255, L"List of Events", kButton, 0},
    {form1::Command1, L"BUTTON", 3720, 1200, 1815, 495, L"Minimize into the System Tray", kButton,
     0},
};

int g_dpi = 96;
int Px(int twips) { return MulDiv(twips, g_dpi, 1440); }

// While a box waits nothing ticks and nothing is listened to; a change
// meanwhile stays on the handle and brings one tick after it.
void Tell(const wchar_t* text) {
  KillTimer(g_window, kTickTimer);
  const bool listening = g_listening;
  g_listening = false;
  MessageBoxW(nullptr, text, L"Reference",
              MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST);
  g_listening = listening;
  if (g_running) SetTimer(g_window, kTickTimer, g_periodMs, nullptr);
}

void Tick() {
  if (g_inTick) return;
  g_inTick = true;
  if (bench::LookChanged(g_files[0].path, g_files[0].entry)) Tell(L"The program file has changed.");
  if (bench::LookChanged(g_files[1].path, g_files[1].entry))
    Tell(L"The reference file has changed.");
  g_inTick = false;
}

void OpenLevel(int i) {
  if (g_watch[i]) FindCloseChangeNotification(g_watch[i]);
  HANDLE h = FindFirstChangeNotificationW(g_levelPath[i], FALSE,
                                          i == 0 ? kChanges : FILE_NOTIFY_CHANGE_DIR_NAME);
  g_watch[i] = h == INVALID_HANDLE_VALUE ? nullptr : h;
}

void CloseLevels() {
  for (int i = 0; i < g_levels; ++i) {
    if (g_watch[i]) FindCloseChangeNotification(g_watch[i]);
    g_watch[i] = nullptr;
  }
}

// The folder and each ancestor up to the drive's root, opened from the top.
void OpenLevels() {
  g_levels = 0;
  int length = lstrlenW(g_folder);
  lstrcpyW(g_levelPath[g_levels++], g_folder);
  while (g_levels < kLevels && length > 3) {
    int cut = length - 2;
    while (cut >= 0 && g_folder[cut] != L'\\') --cut;
    if (cut < 2) break;
    length = cut + 1;
    lstrcpynW(g_levelPath[g_levels++], g_folder, length + 1);
  }
  for (int i = g_levels; i-- > 0;) OpenLevel(i);
}

// Takes whatever fired, with one wait for them all; an ancestor that did
// means the folders below it are opened again by path. True when anything
// fired.
bool TakeFired() {
  HANDLE held[kLevels];
  int level[kLevels];
  DWORD count = 0;
  for (int i = 0; i < g_levels; ++i) {
    if (!g_watch[i]) continue;
    held[count] = g_watch[i];
    level[count++] = i;
  }
  bool fired = false;
  int below = 0;
  for (DWORD k = 0; k < count; ++k) {
    const DWORD woke = WaitForMultipleObjects(count - k, held + k, FALSE, 0);
    if (woke == WAIT_TIMEOUT) break;
    if (woke < count - k) k += woke;  // refused as a whole: this one is to blame
    const int i = level[k];
    fired = true;
    if (FindNextChangeNotification(g_watch[i])) {
      if (i > below) below = i;
    } else if (i + 1 > below) {
      below = i + 1;
    }
  }
  for (int i = below; i-- > 0;) OpenLevel(i);
  return fired;
}

void FolderChanged() {
  g_listening = false;
  if (!TakeFired()) {
    g_listening = true;
    return;
  }
  g_settleStart = GetTickCount();
  SetTimer(g_window, kSettleTimer, kQuietMs, nullptr);
}

void SettleElapsed() {
  KillTimer(g_window, kSettleTimer);
  if (!g_running) return;
  const DWORD spent = GetTickCount() - g_settleStart;
  if (TakeFired() && spent < kMaxSettleMs) {
    const DWORD left = kMaxSettleMs - spent;
    SetTimer(g_window, kSettleTimer, left < kQuietMs ? left : kQuietMs, nullptr);
    return;
  }
  Tick();
  // The period counts from the end of a tick the folder brought.
  SetTimer(g_window, kTickTimer, g_periodMs, nullptr);
  g_listening = true;
}

void StartStop() {
  if (g_running) {
    KillTimer(g_window, kTickTimer);
    KillTimer(g_window, kSettleTimer);
    CloseLevels();
    g_listening = false;
    SetWindowTextW(g_startStop, L"Start Checking!");
    g_running = false;
    return;
  }
  BOOL ok = FALSE;
  const UINT seconds = GetDlgItemInt(g_window, form1::scaninterval, &ok, FALSE);
  if (!ok || seconds == 0 || seconds > 32767) return;
  g_periodMs = seconds * 1000;
  SetTimer(g_window, kTickTimer, g_periodMs, nullptr);
  if (g_notified) {
    OpenLevels();
    g_listening = true;
  }
  SetWindowTextW(g_startStop, L"Stop Checking!");
  g_running = true;
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_TIMER:
      if (wp == kTickTimer) Tick();
      if (wp == kSettleTimer) SettleElapsed();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) == form1::Command2 && HIWORD(wp) == BN_CLICKED) StartStop();
      return 0;
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wp), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wp, lp);
  }
}

// The folder of a chosen Ad-aware.exe, with its backslash: the name minus
// its last 12 characters, as Vardigo shows it.
void Choose() {
  wchar_t* program = g_files[0].path;
  lstrcpyW(program, L"Ad-aware.exe");
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = g_window;
  ofn.lpstrFilter = L"Ad-Aware Executable \0Ad-aware.exe\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = program;
  ofn.nMaxFile = kPathChars;
  ofn.lpstrInitialDir = L"C:\\Program Files";
  ofn.lpstrTitle = L"Select Ad-Aware Main Application";
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
  if (!GetOpenFileNameW(&ofn)) ExitProcess(0);
  const int length = lstrlenW(program);
  if (length < 12) ExitProcess(0);
  lstrcpynW(g_folder, program, length - 12 + 1);
  SetDlgItemTextW(g_window, form1::Location, g_folder);
  lstrcpyW(g_files[1].path, g_folder);
  lstrcatW(g_files[1].path, L"reflist.sig");
  // The entries at the choice are the baselines.
  for (Watched& file : g_files) {
    file.entry.known = false;
    bench::LookChanged(file.path, file.entry);
  }
}

wchar_t* Buffer() {
  return static_cast<wchar_t*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, kPathChars * sizeof(wchar_t)));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  g_notified = lstrcmpW(commandLine, L"--timer") != 0;
  g_files[0].path = Buffer();
  g_files[1].path = Buffer();
  g_folder = Buffer();
  if (!g_files[0].path || !g_files[1].path || !g_folder) return 1;
  for (wchar_t*& path : g_levelPath) {
    if (!(path = Buffer())) return 1;
  }
  HDC screen = GetDC(nullptr);
  g_dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  HICON icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &Proc;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"VardigoBenchReference";
  RegisterClassExW(&wc);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT frame{0, 0, Px(5625), Px(1800)};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_APPWINDOW);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  g_window = CreateWindowExW(WS_EX_APPWINDOW, wc.lpszClassName, L"Vardigo", style,
                             (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                             (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                             nullptr, instance, nullptr);
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  for (const Control& c : kControls) {
    HWND child =
        CreateWindowExW(c.exStyle, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, Px(c.left),
                        Px(c.top), Px(c.width), Px(c.height), g_window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  g_startStop = GetDlgItem(g_window, form1::Command2);
  ShowWindow(g_window, SW_SHOW);
  UpdateWindow(g_window);
  Choose();

  MSG msg;
  for (;;) {
    HANDLE held[kLevels];
    DWORD count = 0;
    for (int i = 0; g_listening && i < g_levels; ++i) {
      if (g_watch[i]) held[count++] = g_watch[i];
    }
    if (count > 0) {
      const DWORD woke =
          MsgWaitForMultipleObjectsEx(count, held, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (woke < WAIT_OBJECT_0 + count) {
        FolderChanged();
        continue;
      }
      if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
      if (msg.message == WM_QUIT) break;
    } else if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

// The yardstick for the benchmark: the least a Win32 program must do to look
// and work like Vardigo's main window. Same client size, the same controls
// under the same ids, the same chooser at start-up, and a tick that looks up
// the two watched files with the bare calls and nothing else. It shows no
// boxes and keeps no baselines: whatever Vardigo costs beyond this is the
// price of its own code.
#include <windows.h>
#include <commdlg.h>

namespace {

// The ids the driver knows from Vardigo's main window.
enum : int {
  kLocation = 101,
  kChangeLocation = 102,
  kIntervalLabel = 103,
  kInterval = 104,
  kStartStop = 106,
  kListOfEvents = 107,
  kMinimize = 108,
};

constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kPathChars = 32768;

// On the heap: with -fdata-sections MinGW gives a zeroed global its bytes in
// the file.
wchar_t* g_program;
wchar_t* g_reference;
HWND g_startStop;
bool g_running;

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
    {kLocation, L"EDIT", 120, 120, 4335, 375, L"", kEdit | ES_READONLY, WS_EX_CLIENTEDGE},
    {kChangeLocation, L"BUTTON", 4560, 120, 975, 495, L"Change Location", kButton, 0},
    {kIntervalLabel, L"STATIC", 120, 600, 2055, 255, L"Interval to Scan (seconds):", SS_LEFT, 0},
    {kInterval, L"EDIT", 2400, 600, 735, 375, L"10", kEdit, WS_EX_CLIENTEDGE},
    {kStartStop, L"BUTTON", 120, 1200, 1815, 495, L"Start Checking!", kButton, 0},
    {kListOfEvents, L"BUTTON", 2160, 1320, 1335, 255, L"List of Events", kButton, 0},
    {kMinimize, L"BUTTON", 3720, 1200, 1815, 495, L"Minimize into the System Tray", kButton, 0},
};

int g_dpi = 96;
int Px(int twips) { return MulDiv(twips, g_dpi, 1440); }

void Tick() {
  WIN32_FIND_DATAW found;
  GetFileAttributesW(g_program);
  HANDLE search = FindFirstFileW(g_program, &found);
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  GetFileAttributesW(g_reference);
  search = FindFirstFileW(g_reference, &found);
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

void StartStop(HWND window) {
  if (g_running) {
    KillTimer(window, kTimerId);
    SetWindowTextW(g_startStop, L"Start Checking!");
    g_running = false;
    return;
  }
  BOOL ok = FALSE;
  const UINT seconds = GetDlgItemInt(window, kInterval, &ok, FALSE);
  if (!ok || seconds == 0 || seconds > 32) return;
  SetTimer(window, kTimerId, seconds * 1000, nullptr);
  SetWindowTextW(g_startStop, L"Stop Checking!");
  g_running = true;
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_TIMER:
      if (wp == kTimerId) Tick();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) == kStartStop && HIWORD(wp) == BN_CLICKED) StartStop(window);
      return 0;
    case WM_CTLCOLORSTATIC:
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
void Choose(HWND window) {
  lstrcpyW(g_program, L"Ad-aware.exe");
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = window;
  ofn.lpstrFilter = L"Ad-Aware Executable \0Ad-aware.exe\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = g_program;
  ofn.nMaxFile = kPathChars;
  ofn.lpstrInitialDir = L"C:\\Program Files";
  ofn.lpstrTitle = L"Select Ad-Aware Main Application";
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
  if (!GetOpenFileNameW(&ofn)) ExitProcess(0);
  const int length = lstrlenW(g_program);
  if (length < 12) ExitProcess(0);
  lstrcpynW(g_reference, g_program, length - 12 + 1);
  SetDlgItemTextW(window, kLocation, g_reference);
  lstrcatW(g_reference, L"reflist.sig");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  HANDLE heap = GetProcessHeap();
  g_program = static_cast<wchar_t*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, kPathChars * sizeof(wchar_t)));
  g_reference =
      static_cast<wchar_t*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, kPathChars * sizeof(wchar_t)));
  if (!g_program || !g_reference) return 1;
  HDC screen = GetDC(nullptr);
  g_dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"VardigoBenchReference";
  RegisterClassExW(&wc);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT frame{0, 0, Px(5625), Px(1800)};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_APPWINDOW);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  HWND window = CreateWindowExW(WS_EX_APPWINDOW, wc.lpszClassName, L"Reference", style,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, nullptr, instance, nullptr);
  HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  for (const Control& c : kControls) {
    HWND child = CreateWindowExW(c.exStyle, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style,
                                 Px(c.left), Px(c.top), Px(c.width), Px(c.height), window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance,
                                 nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  g_startStop = GetDlgItem(window, kStartStop);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  Choose(window);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

#include "platform/win32/dialogs.h"

#include <commdlg.h>

#include <vector>

#include "platform/win32/text.h"

namespace vardigo::win32 {

namespace {

// The dialog that waits is the one the others' modal loops left enabled.
BOOL CALLBACK FindWaitingDialog(HWND window, LPARAM found) {
  wchar_t cls[16] = {};
  GetClassNameW(window, cls, 16);
  if (lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(window) || !IsWindowEnabled(window)) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

namespace {

bool TakesTheFront(HWND window) {
  return window && IsWindowVisible(window) && IsWindowEnabled(window) && !IsIconic(window);
}

// A box without an owner hands the front to nobody when it closes; Windows
// and Wine differ. Ours gives it back to the window of ours that had it when
// the box opened, so the keys go on where they were; when that one is gone
// or hidden, to the topmost of ours that can take it, a box that still waits
// included.
void GiveTheFrontBack(HWND before) {
  const DWORD thread = GetCurrentThreadId();
  HWND next = TakesTheFront(before) ? before : nullptr;
  for (HWND w = GetTopWindow(nullptr); w && !next; w = GetWindow(w, GW_HWNDNEXT)) {
    if (GetWindowThreadProcessId(w, nullptr) == thread && TakesTheFront(w)) next = w;
  }
  if (!next) return;
  SetForegroundWindow(next);
  SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

void BringWaitingDialogForward() {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindWaitingDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;
  SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dialog);
}

bool Win32MessageBoxes::Show(std::string_view text, platform::BoxStyle style,
                             std::string_view title) {
  const std::wstring caption = Widen(platform::BoxTitle(title));
  // No owner and task-modal: every window of ours waits, and the box comes to
  // the front even while the main window sits hidden in the notification area.
  const UINT flags =
      static_cast<UINT>(style) | MB_OK | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST;
  HWND before = GetActiveWindow();
  const bool shown = MessageBoxW(nullptr, Widen(text).c_str(), caption.c_str(), flags) != 0;
  GiveTheFrontBack(before);
  return shown;
}

namespace {

std::wstring Trim(std::wstring s) {
  const auto first = s.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return s.substr(first, s.find_last_not_of(L' ') - first + 1);
}

// "Description|Pattern" to the double-NUL list Windows wants. The description
// keeps its blanks; the pattern loses them, or it would match no file.
std::wstring FilterList(std::string_view filter) {
  const std::wstring wide = Widen(filter);
  std::wstring list;
  std::size_t start = 0;
  for (int field = 0; start <= wide.size(); ++field) {
    auto bar = wide.find(L'|', start);
    if (bar == std::wstring::npos) bar = wide.size();
    std::wstring part = wide.substr(start, bar - start);
    list += (field % 2 == 0) ? part : Trim(part);
    list.push_back(L'\0');
    start = bar + 1;
  }
  list.push_back(L'\0');
  return list;
}

}  // namespace

Win32FileChooser::Win32FileChooser(const platform::ChooserSettings& settings,
                                   const platform::MainWindow& owner)
    : title_(Widen(settings.title)),
      filter_(FilterList(settings.filter)),
      initialDir_(Widen(settings.initialDir)),
      fileName_(settings.fileName),
      owner_(owner) {}

platform::ChooserResult Win32FileChooser::Show() {
  std::vector<wchar_t> buffer(32768, L'\0');
  const std::wstring current = Widen(fileName_);
  current.copy(buffer.data(), buffer.size() - 1);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = reinterpret_cast<HWND>(owner_.WindowHandle());
  ofn.lpstrFilter = filter_.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = initialDir_.c_str();
  ofn.lpstrTitle = title_.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
  if (GetOpenFileNameW(&ofn)) {
    fileName_ = Narrow(buffer.data());
    return platform::ChooserResult::Ok;
  }
  return CommDlgExtendedError() == 0 ? platform::ChooserResult::Cancelled
                                     : platform::ChooserResult::Failed;
}

}  // namespace vardigo::win32

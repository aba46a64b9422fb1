/*
 * Starts a program in a process of its own, drives it through window messages and reads its state
 * back from its windows. Vardigo keeps the process handles, the process id and the main window;
 * the other windows are looked up afresh by enumerating and filtering on that id, because they
 * come and go. Text is written and read through Send, which returns only once the target has
 * answered, while clicks are posted and their effect is then polled for with WaitUntil. The file
 * helpers and EnvironmentWith prepare what the program finds when it starts or while it runs.
 * Failed checks end in Fail, whose exception unwinds through the destructors that end the process
 * and remove the fixture folder.
 */
#include "driver.h"

#include <algorithm>
#include <stdexcept>

namespace e2e {

namespace {

constexpr Ms kAnswerWait = 5s;
// Send's failure text spells this out as "5 s", so the two have to change together.
constexpr UINT kSendTimeoutMs = 5000;

// A person sees the screen's own pixels: unaware, a driver at 144 or 192 dpi
// would be told every size and position scaled back to 96.
const bool kSeesRealPixels = SetProcessDPIAware() != FALSE;

}  // namespace

std::wstring ClassOf(HWND window) {
  // Zero-filled, so a window that has already gone reads as an empty name, which matches none of
  // the classes searched for here.
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// The stored caption, read without a message: safe on a window that is
// going away while we enumerate.
std::wstring TitleOf(HWND window) {
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  return title;
}

namespace {

// Class names are compared without regard to case, as Windows itself does: "EDIT" and "Edit" are
// the same class.
bool SameClass(HWND window, const wchar_t* cls) {
  return lstrcmpiW(ClassOf(window).c_str(), cls) == 0;
}

}  // namespace

DWORD PidOf(HWND window) {
  // Stays 0 when the window no longer exists, and 0 is not the id of any process started here, so
  // such a window drops out of the filters.
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

namespace {

// Cross-process sends are bounded: a hung Vardigo fails the test instead of
// hanging it. Bounded by time alone: Wine may take a program that has long
// waited in MsgWaitForMultipleObjectsEx for a hung one.
LRESULT Send(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // The text messages sent through here carry pointers into this process. That works because the
  // system copies the buffers of standard messages such as WM_SETTEXT, WM_GETTEXT and LB_GETTEXT
  // across; a private message with a pointer would not get this.
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wp, lp, SMTO_NORMAL, kSendTimeoutMs, &result)) {
    Fail(L"window " + ClassOf(window) + L" did not answer message " + std::to_wstring(message) +
         L" within 5 s");
  }
  return static_cast<LRESULT>(result);
}

// The LPARAM is the address of the caller's vector, which outlives the enumeration. Returning TRUE
// keeps the enumeration going; FALSE would end it at the first window.
BOOL CALLBACK Collect(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

// The result is a snapshot: a window in it may be gone by the time the caller looks, so what is
// done with each handle has to cope with a dead one.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(&Collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Goes down through all levels, whereas GetDlgItem sees direct children only. The file chooser
// nests its controls, so its lookups need this one.
std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(parent, &Collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace

// A descendant with this id and class; ids repeat inside a dialog (labels
// share -1, a list view may take 1), so the class tells them apart.
HWND FindDescendant(HWND parent, int id, const wchar_t* cls) {
  for (HWND window : Descendants(parent)) {
    if (GetDlgCtrlID(window) == id && (!cls || SameClass(window, cls))) return window;
  }
  return nullptr;
}

namespace {

HWND FindChildOfClass(HWND parent, const wchar_t* cls) {
  for (HWND window : Descendants(parent)) {
    if (SameClass(window, cls)) return window;
  }
  return nullptr;
}

}  // namespace

// Wine's explorer-style chooser names the file in cmb13 (a combo box whose
// edit holds the text) or, in older templates, in edt1.
HWND FileNameEdit(HWND chooser) {
  if (HWND combo = FindDescendant(chooser, 0x47C, nullptr)) {
    // The control with this id may itself be the edit; otherwise the edit lies somewhere inside
    // the combo box. If neither holds, the search goes on to the older template's id.
    if (SameClass(combo, L"Edit")) return combo;
    if (HWND edit = FindChildOfClass(combo, L"Edit")) return edit;
  }
  if (HWND edit = FindDescendant(chooser, 0x480, L"Edit")) return edit;
  Fail(L"the file chooser has no file-name edit (cmb13 or edt1)");
}

namespace {

std::wstring Quoted(const std::wstring& text) { return L"'" + text + L"'"; }

// For failure messages: the lines a and b give {'a', 'b'}, and no lines give {}. The quotes make
// empty lines and trailing spaces visible.
std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring all = L"{";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) all += L", ";
    all += Quoted(lines[i]);
  }
  return all + L"}";
}

}  // namespace

// Shows at most one decimal, cut off and not rounded: 2000 ms gives "2 s", 2500 ms gives "2.5 s"
// and 1250 ms gives "1.2 s".
std::wstring Seconds(Ms period) {
  std::wstring text = std::to_wstring(period.count() / 1000);
  if (period.count() % 1000) text += L"." + std::to_wstring(period.count() % 1000 / 100);
  return text + L" s";
}

void Fail(const std::wstring& what) { throw std::runtime_error(Utf8(what)); }

std::string Utf8(const std::wstring& text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text has to return before it.
  // With an explicit length the result counts no terminator, and n is the exact size of the
  // string.
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring SystemText(DWORD error) {
  wchar_t text[512] = {};
  // No insert arguments are passed, so IGNORE_INSERTS is needed; it leaves markers such as %1 in
  // the text as they are. An error number the system has no text for leaves the buffer empty, and
  // the result is then an empty string.
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                 text, 512, nullptr);
  std::wstring message = text;
  while (!message.empty() && std::wstring(L" \t\r\n").find(message.back()) != std::wstring::npos) {
    message.pop_back();
  }
  return message;
}

std::wstring TextOf(HWND window) {
  const auto length = static_cast<std::size_t>(Send(window, WM_GETTEXTLENGTH, 0, 0));
  // One more than the length, because WM_GETTEXT counts the terminator in the buffer size it is
  // given.
  std::wstring text(length + 1, L'\0');
  const auto copied = static_cast<std::size_t>(
      Send(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
  // The text can change between the two sends. If it was 5 characters long and is now 3, copied is
  // 3 and the rest of the buffer is cut off; if it grew, only the first 5 characters fit.
  text.resize(copied < length ? copied : length);
  return text;
}

// A destroyed window counts as not visible, so the waits for a chooser or a box to close end
// whether it was hidden or destroyed.
bool IsVisible(HWND window) { return IsWindow(window) && IsWindowVisible(window); }

// ---- files ----

FILETIME Stamp(WORD year, WORD month, WORD day) {
  SYSTEMTIME st{};
  st.wYear = year;
  st.wMonth = month;
  st.wDay = day;
  // SystemTimeToFileTime takes the time as UTC. Noon keeps the calendar day the same in local time
  // for offsets of less than twelve hours either way.
  st.wHour = 12;
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  return ft;
}

// Both stamps are computed at start-up, not at compile time, so another source file's static
// initialisers cannot count on them being set yet.
const FILETIME kOriginalStamp = Stamp(2004, 1, 1);
const FILETIME kChangedStamp = Stamp(2005, 6, 15);

void MakeFile(const std::wstring& path, DWORD size, const FILETIME& stamp) {
  // CREATE_ALWAYS empties a file that is already there, and the share mode of 0 keeps others from
  // opening it until the handle is closed.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Fail(L"cannot create " + path + L" (error " + std::to_wstring(GetLastError()) + L")");
  }
  const std::string bytes(size, 'v');
  DWORD written = 0;
  // The times are set after the write, since writing would move the last-write time again. The
  // chain stops at the first step that fails.
  const bool ok = ::WriteFile(file, bytes.data(), size, &written, nullptr) && written == size &&
                  SetFileTime(file, &stamp, &stamp, &stamp);
  // Read before CloseHandle, which may replace the thread's last error.
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) Fail(L"cannot fill " + path + L" (error " + std::to_wstring(error) + L")");
}

void ReplaceWith(const std::wstring& path, DWORD size, const FILETIME& stamp) {
  // The staged file lies in the same folder and therefore on the same volume, so the move is a
  // rename and not a copy.
  const std::wstring staged = path + L".new";
  MakeFile(staged, size, stamp);
  if (!MoveFileExW(staged.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Fail(L"cannot move " + staged + L" onto " + path + L" (error " +
         std::to_wstring(GetLastError()) + L")");
  }
}

void SetReadOnly(const std::wstring& path, bool readOnly) {
  // This sets the whole attribute set, not one bit: attributes such as hidden or archive are lost
  // either way.
  if (!SetFileAttributesW(path.c_str(),
                          readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL)) {
    Fail(L"cannot set the attributes of " + path);
  }
}

void Remove(const std::wstring& path) {
  if (!DeleteFileW(path.c_str())) {
    Fail(L"cannot delete " + path + L" (error " + std::to_wstring(GetLastError()) + L")");
  }
}

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

void RunOnUnixName(const std::wstring& command, const std::wstring& path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) Fail(L"running a Linux command needs Wine");
  char* name = unixName(path.c_str());
  if (!name) Fail(L"no Unix name for " + path);
  const int n = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
  std::wstring unixPath(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name, -1, unixPath.data(), n);
  // n counts the terminator, which goes here. Trailing slashes go too, so that the marker lands
  // beside a folder and not in it: "/tmp/x/" becomes "/tmp/x" and the marker "/tmp/x.done". A lone
  // "/" is kept.
  unixPath.resize(static_cast<std::size_t>(n - 1));
  while (unixPath.size() > 1 && unixPath.back() == L'/') unixPath.pop_back();
  HeapFree(GetProcessHeap(), 0, name);

  // Wine signals a Unix child's handle before the command has run, so the
  // command leaves a marker beside the path, and we wait for that instead.
  const std::wstring done = path.substr(0, path.find_last_not_of(L"\\") + 1) + L".done";
  // The && writes the marker only if the command succeeded, so a failing command shows up as the
  // wait below running out. The single quotes keep a path with spaces in one piece.
  std::wstring line =
      L"/bin/sh -c \"" + command + L" '" + unixPath + L"' && : > '" + unixPath + L".done'\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    Fail(L"cannot run " + line + L" (error " + std::to_wstring(GetLastError()) + L")");
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  WaitUntil([&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10s,
            L"no end of " + line);
  // Without this, a second run on the same path would find the old marker and return before its
  // command had finished.
  DeleteFileW(done.c_str());
}

FixtureFolder::FixtureFolder(DWORD programSize, DWORD referenceSize, const std::wstring& name) {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  for (int attempt = 0; folder_.empty(); ++attempt) {
    // CreateDirectoryW fails on a name already taken, so the folder that ends the loop was made by
    // this object. Attempts 0 to 99 each try a new name, and then the constructor gives up.
    if (attempt == 100) Fail(L"cannot make a fixture folder under " + std::wstring(temp));
    const std::wstring candidate =
        std::wstring(temp) + L"vardigo-e2e-" + name + std::to_wstring(GetCurrentProcessId()) +
        L"-" + std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(attempt);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) folder_ = candidate + L"\\";
  }
  // Program() and Reference() build on folder_, so the files can only be made once the loop has
  // set it.
  MakeFile(Program(), programSize, kOriginalStamp);
  MakeFile(Reference(), referenceSize, kOriginalStamp);
}

// Failures are passed over here, since throwing from a destructor during the unwinding of a failed
// test would end the whole program.
FixtureFolder::~FixtureFolder() {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder_ + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring path = folder_ + found.cFileName;
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // DeleteFileW refuses a read-only file, and a test may have left one behind through
        // SetReadOnly.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    // The search holds the folder open, so it has to be closed before the folder can be removed.
    FindClose(search);
  }
  RemoveDirectoryW(folder_.c_str());
}

// ---- the process ----

namespace {

std::wstring BesideThisProgram(const std::wstring& name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path = self;
  // Keeps the last separator: "C:\t\e2e.exe" gives "C:\t\" plus the name. Without a separator npos
  // + 1 wraps to 0 and the name stands alone.
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// A name may begin with '=' (the per-drive current directories).
std::wstring NameOf(const std::wstring& entry) { return entry.substr(0, entry.find(L'=', 1)); }

// Environment names are case-insensitive on Windows, so a change to "PATH" has to replace an entry
// called "Path". The comparison is ordinal and does not depend on the user's locale.
bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring EnvironmentWith(const std::vector<std::wstring>& changes) {
  std::vector<std::wstring> entries;
  wchar_t* block = GetEnvironmentStringsW();
  // The block is a run of null-terminated strings ended by an empty one, so each step skips a
  // string and its terminator.
  for (const wchar_t* entry = block; *entry; entry += lstrlenW(entry) + 1) {
    entries.emplace_back(entry);
  }
  FreeEnvironmentStringsW(block);
  for (const std::wstring& change : changes) {
    // Drops each entry of that name before adding the new one, so a name occurs once afterwards
    // and, among changes with the same name, the last one wins.
    std::erase_if(entries,
                  [&](const std::wstring& e) { return SameName(NameOf(e), NameOf(change)); });
    entries.push_back(change);
  }
  std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
    const std::wstring x = NameOf(a), y = NameOf(b);
    return CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                                static_cast<int>(y.size()), TRUE) == CSTR_LESS_THAN;
  });
  std::wstring out;
  // Every entry keeps its own terminator and one more ends the block: A=1 and B=2 become
  // A=1\0B=2\0\0.
  for (const std::wstring& entry : entries) out += entry + L'\0';
  return out + L'\0';
}

Vardigo::Vardigo() : Vardigo(BesideThisProgram(L"Vardigo.exe"), {}) {}

Vardigo::Vardigo(const std::wstring& exe, const std::vector<std::wstring>& environment) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  // With no changes the block stays empty and a null pointer is passed below, so the program
  // inherits this process's environment as it is.
  std::wstring block = environment.empty() ? std::wstring() : EnvironmentWith(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, block.empty() ? nullptr : block.data(), nullptr,
                      &startup, &process_)) {
    Fail(L"cannot start " + exe + L" (error " + std::to_wstring(GetLastError()) + L")");
  }
  // FindTopLevel filters on this id, so it has to be set before the wait. The open process handle
  // keeps the system from giving the id to another process.
  pid_ = process_.dwProcessId;
  try {
    WaitUntil([&] { return (main_ = FindTopLevel(L"VardigoMain", nullptr, false)) != nullptr; },
              30s, L"no window of class VardigoMain");
  } catch (...) {
    // A constructor that throws gets no destructor call, so the process has to be ended and its
    // handles closed here, or it would outlive the test.
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    throw;
  }
}

void EndProcess(PROCESS_INFORMATION& process, const std::vector<HWND>& windows, Ms grace) {
  // A wait of zero only asks whether the process still runs. One that has already exited skips
  // straight to closing the handles.
  if (process.hProcess && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    for (HWND window : windows) {
      if (IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
    }
    // The grace period is shared by all the windows, not granted to each.
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(grace.count())) == WAIT_TIMEOUT) {
      TerminateProcess(process.hProcess, 1);
      // TerminateProcess only starts the ending; waiting for it lets go of files the process held
      // before a fixture folder is removed.
      WaitForSingleObject(process.hProcess, 5000);
    }
  }
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);
  // With both handles cleared, a second call on the same structure does nothing.
  process.hThread = process.hProcess = nullptr;
}

Vardigo::~Vardigo() { EndProcess(process_, {main_}, 3s); }

// Returns the first match, or nullptr; a null title accepts any caption. The caption is read with
// TitleOf, which sends no message, so a busy window cannot hold up the search.
HWND Vardigo::FindTopLevel(const wchar_t* cls, const wchar_t* title, bool visibleOnly) const {
  for (HWND window : TopLevelWindows()) {
    if (PidOf(window) != pid_ || !SameClass(window, cls)) continue;
    if (visibleOnly && !IsWindowVisible(window)) continue;
    if (title && TitleOf(window) != title) continue;
    return window;
  }
  return nullptr;
}

HWND Vardigo::Control(int id) const {
  HWND control = GetDlgItem(main_, id);
  if (!control) Fail(L"the main window has no control " + std::to_wstring(id));
  return control;
}

void Vardigo::SetText(int id, const std::wstring& text) {
  Send(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Vardigo::Click(int id) { PostMessageW(Control(id), BM_CLICK, 0, 0); }

// The label gets the mouse messages of a real click, at a point just inside its corner. The
// release carries no MK_LBUTTON because the button is up by then.
void Vardigo::ClickLabel(int id) {
  HWND label = Control(id);
  PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

void Vardigo::PostToMain(UINT message, WPARAM wp, LPARAM lp) {
  PostMessageW(main_, message, wp, lp);
}

// Posted messages of one thread are handled in order: move the caret of the
// Location edit by a posted message and wait until it has moved.
void Vardigo::Sync() {
  HWND edit = Control(form1::Location);
  // In an empty edit the caret can only stand at 0, so there would be no move to watch for.
  if (Send(edit, WM_GETTEXTLENGTH, 0, 0) == 0) Fail(L"Sync needs a chosen location");
  const auto selection = static_cast<DWORD>(Send(edit, EM_GETSEL, 0, 0));
  // The target has to differ from the present start, or the wait would end at once. A caret at 0
  // goes to 1; a selection from 3 to 7 goes to 0.
  const WORD next = LOWORD(selection) == 0 ? 1 : 0;
  // This must be posted: a sent message overtakes the posted ones in the queue and would prove
  // nothing about them. The polling below may use Send for that very reason.
  PostMessageW(edit, EM_SETSEL, next, next);
  WaitUntil(
      [&] {
        const auto now = static_cast<DWORD>(Send(edit, EM_GETSEL, 0, 0));
        return LOWORD(now) == next && HIWORD(now) == next;
      },
      kWindowWait, L"Vardigo did not work through the messages posted to it");
}

HWND Vardigo::WaitForChooser() {
  HWND chooser = nullptr;
  WaitUntil(
      [&] {
        return (chooser = FindTopLevel(L"#32770", text::kChooserTitle.c_str(), true)) != nullptr;
      },
      kWindowWait, L"no file chooser titled " + Quoted(text::kChooserTitle));
  return chooser;
}

std::wstring Vardigo::ChooserFileName() { return TextOf(FileNameEdit(WaitForChooser())); }

void Vardigo::Choose(const std::wstring& path) {
  HWND chooser = WaitForChooser();
  // Sent, so the path is in the edit before the click on Open is even posted.
  Send(FileNameEdit(chooser), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  HWND open = FindDescendant(chooser, IDOK, L"Button");
  if (!open) Fail(L"the file chooser has no Open button");
  PostMessageW(open, BM_CLICK, 0, 0);
  WaitUntil([&] { return !IsVisible(chooser); }, kWindowWait,
            L"the file chooser did not close after choosing " + path);
}

void Vardigo::CancelChooser() {
  HWND chooser = WaitForChooser();
  HWND cancel = FindDescendant(chooser, IDCANCEL, L"Button");
  if (!cancel) Fail(L"the file chooser has no Cancel button");
  PostMessageW(cancel, BM_CLICK, 0, 0);
  WaitUntil([&] { return !IsVisible(chooser); }, kWindowWait,
            L"the file chooser did not close on Cancel");
}

// ---- message boxes ----

std::vector<HWND> Vardigo::Boxes() const {
  std::vector<HWND> boxes;
  for (HWND window : TopLevelWindows()) {
    // The file chooser is a dialog of the same class as a message box, so only its title tells the
    // two apart.
    if (PidOf(window) == pid_ && SameClass(window, L"#32770") && IsWindowVisible(window) &&
        TitleOf(window) != text::kChooserTitle) {
      boxes.push_back(window);
    }
  }
  return boxes;
}

namespace {

Box Read(HWND window) {
  HWND text = GetDlgItem(window, 0xFFFF);
  return {window, TextOf(window), text ? TextOf(text) : L"(no text)"};
}

}  // namespace

Box Vardigo::WaitForBox(const std::wstring& title, Ms timeout) {
  std::vector<HWND> boxes;
  WaitUntil([&] { return !(boxes = Boxes()).empty(); }, timeout,
            L"no message box titled " + Quoted(title));
  Box box = Read(boxes.front());
  // A wrong title fails at once instead of waiting on, and the failure quotes the box's text,
  // which often says what went wrong in the program.
  if (box.title != title) {
    Fail(L"expected a message box titled " + Quoted(title) + L", got " + Quoted(box.title) + L": " +
         Quoted(box.text));
  }
  return box;
}

void Vardigo::Answer(const Box& box) {
  HWND ok = GetDlgItem(box.hwnd, IDOK);
  if (!ok) Fail(L"message box " + Quoted(box.title) + L" has no OK button");
  PostMessageW(ok, BM_CLICK, 0, 0);
  // Returning only after the box has gone keeps the next WaitForBox from finding the same box
  // again.
  WaitUntil([&] { return !IsVisible(box.hwnd); }, kAnswerWait,
            L"message box " + Quoted(box.title) + L" did not close after OK");
}

std::wstring Vardigo::AnswerBox(const std::wstring& title, Ms timeout) {
  const Box box = WaitForBox(title, timeout);
  Answer(box);
  return box.text;
}

bool Vardigo::BoxWithin(Ms period) const {
  const auto end = std::chrono::steady_clock::now() + period;
  // Looks at least once, even for a period of zero.
  do {
    if (!Boxes().empty()) return true;
    Sleep(20);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

void Vardigo::ExpectNoBoxFor(Ms period) { ExpectBoxCountFor(0, period); }

// Succeeds only after the whole period has passed, since the count has to hold throughout; a
// failure lists the title and text of each box found.
void Vardigo::ExpectBoxCountFor(std::size_t count, Ms period) {
  const auto end = std::chrono::steady_clock::now() + period;
  while (std::chrono::steady_clock::now() < end) {
    const auto boxes = Boxes();
    if (boxes.size() != count) {
      std::wstring found;
      for (HWND window : boxes) {
        const Box box = Read(window);
        found += L" " + Quoted(box.title) + L": " + Quoted(box.text) + L";";
      }
      Fail(L"expected " + std::to_wstring(count) + L" open message box(es) for " + Seconds(period) +
           L", found " + std::to_wstring(boxes.size()) + L":" + found);
    }
    Sleep(20);
  }
}

// ---- the event list ----

HWND Vardigo::Events() const { return FindTopLevel(L"VardigoEvents", nullptr, false); }

HWND Vardigo::EventsControl(int id) const {
  HWND events = Events();
  HWND control = events ? GetDlgItem(events, id) : nullptr;
  if (!control) Fail(L"there is no event list window with control " + std::to_wstring(id));
  return control;
}

std::vector<std::wstring> Vardigo::EventLines() const {
  // The list may change between the count and the items, and a window
  // being made has no list for a moment; read it again then.
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::vector<std::wstring> lines;
    HWND events = Events();
    // No window reads the same as an empty list, so waiting for no lines also succeeds when the
    // event list is closed.
    if (!events) return lines;
    HWND list = GetDlgItem(events, form2::List);
    if (!list) {
      Sleep(20);
      continue;
    }
    const auto count = Send(list, LB_GETCOUNT, 0, 0);
    // List box errors come back negative. Here that means the count could not be read, and below
    // that the item has vanished since it was counted.
    bool changed = count < 0;
    for (LRESULT i = 0; i < count && !changed; ++i) {
      const auto length = Send(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      if (length < 0) {
        changed = true;
        break;
      }
      std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
      Send(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
      line.resize(static_cast<std::size_t>(length));
      lines.push_back(line);
    }
    // Lines count only if the list is as long after the reading as before. Otherwise they are
    // dropped and read afresh, up to 50 times with 20 ms between, so about a second passes before
    // giving up.
    if (!changed && Send(list, LB_GETCOUNT, 0, 0) == count) return lines;
    Sleep(20);
  }
  Fail(L"the event list kept changing, or had no list, while it was read");
}

void Vardigo::ClickEvents(int id) { PostMessageW(EventsControl(id), BM_CLICK, 0, 0); }

// Polls by itself instead of through WaitUntil, so that the failure can show the lines last read
// beside those expected.
void Vardigo::WaitForEventLines(const std::vector<std::wstring>& lines) {
  const auto end = std::chrono::steady_clock::now() + kWindowWait;
  for (;;) {
    const auto now = EventLines();
    if (now == lines) return;
    if (std::chrono::steady_clock::now() >= end) {
      Fail(L"the event list did not read " + Joined(lines) + L" within " + Seconds(kWindowWait) +
           L"; it reads " + Joined(now));
    }
    Sleep(20);
  }
}

void Vardigo::WaitForMainVisible(bool visible) {
  // IsVisible is also false for a destroyed window, so waiting for the main window to hide
  // succeeds too when the program has closed it.
  WaitUntil([&] { return IsVisible(main_) == visible; }, kWindowWait,
            visible ? L"the main window did not show" : L"the main window did not hide");
}

void Vardigo::WaitForText(int id, const std::wstring& text) {
  const auto end = std::chrono::steady_clock::now() + kWindowWait;
  for (;;) {
    const std::wstring now = Text(id);
    if (now == text) return;
    if (std::chrono::steady_clock::now() >= end) {
      Fail(L"control " + std::to_wstring(id) + L" did not read " + Quoted(text) + L" within " +
           Seconds(kWindowWait) + L"; it reads " + Quoted(now));
    }
    Sleep(20);
  }
}

// A timeout of zero only asks whether the process has ended by now.
bool Vardigo::Exited(Ms timeout) const {
  return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) ==
         WAIT_OBJECT_0;
}

}  // namespace e2e

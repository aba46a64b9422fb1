#pragma once
// Drives a real Vardigo.exe from outside, the way a person and the shell
// would: finds its windows, reads their texts, presses its buttons and answers
// its message boxes. Every wait is a bounded poll; one that runs out throws
// std::runtime_error naming what it waited for, which fails the test.
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "texts.h"
#include "ui/layout.h"

namespace e2e {

using Ms = std::chrono::milliseconds;
using namespace std::chrono_literals;

// The program's own control ids, each declared beside its caption.
namespace form1 = vardigo::ui::form1;
namespace form2 = vardigo::ui::form2;

inline constexpr Ms kWindowWait = 10s;
inline constexpr Ms kBoxWait = 10s;

[[noreturn]] void Fail(const std::wstring& what);
std::wstring Seconds(Ms period);
std::string Utf8(const std::wstring& text);
// Windows' own text for an error, as FormatMessage gives it, line break cut.
std::wstring SystemText(DWORD error);

// Polls `done` until it holds; throws "`what` within N s" when time runs out.
template <typename F>
void WaitUntil(F&& done, Ms timeout, const std::wstring& what) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return;
    if (std::chrono::steady_clock::now() >= end) {
      Fail(what + L" within " + Seconds(timeout));
    }
    Sleep(20);
  }
}

// Window lookups, shared with the benchmark's driver.
std::wstring ClassOf(HWND window);
std::wstring TitleOf(HWND window);  // the stored caption, no message sent
DWORD PidOf(HWND window);
// A descendant with this id and, when given, this class.
HWND FindDescendant(HWND parent, int id, const wchar_t* cls);
// The chooser's file-name edit; throws when it has none.
HWND FileNameEdit(HWND chooser);

// Window text read through the window's own thread (WM_GETTEXT), so edits
// and statics of another process report what they show.
std::wstring TextOf(HWND window);
bool IsVisible(HWND window);

// A temporary folder holding a program file Ad-aware.exe and a reference file
// reflist.sig, both stamped with kOriginalStamp; removed with everything in it.
class FixtureFolder {
 public:
  // `name` goes into the folder's name, so a test can give it any characters.
  FixtureFolder(DWORD programSize, DWORD referenceSize, const std::wstring& name = L"");
  ~FixtureFolder();
  FixtureFolder(const FixtureFolder&) = delete;
  FixtureFolder& operator=(const FixtureFolder&) = delete;

  const std::wstring& Folder() const { return folder_; }  // with trailing backslash
  std::wstring Program() const { return folder_ + L"Ad-aware.exe"; }
  std::wstring Reference() const { return folder_ + L"reflist.sig"; }

 private:
  std::wstring folder_;
};

// A fixed instant, well away from "now", so a change of it always shows in a
// one-second key.
FILETIME Stamp(WORD year, WORD month, WORD day);
extern const FILETIME kOriginalStamp;
extern const FILETIME kChangedStamp;

// Writes `size` bytes with all three times set to `stamp`.
void MakeFile(const std::wstring& path, DWORD size, const FILETIME& stamp);
// Puts a new size and time in place in one step (a rename), so no check can
// see one without the other.
void ReplaceWith(const std::wstring& path, DWORD size, const FILETIME& stamp);
void SetReadOnly(const std::wstring& path, bool readOnly);
void Remove(const std::wstring& path);

// Whether this runs under Wine, whose ntdll exports wine_get_version. A test
// that needs Wine skips itself on Windows, saying why.
bool UnderWine();

// Runs a Linux command on a Windows path's Unix name, as Wine lets a Win32
// program do, e.g. ("/bin/chmod 300", folder) to make a folder unreadable.
void RunOnUnixName(const std::wstring& command, const std::wstring& path);

// This program's environment with each "NAME=value" of `changes` added or put
// in place of NAME's, as a block for CreateProcessW (Unicode, sorted by name).
std::wstring EnvironmentWith(const std::vector<std::wstring>& changes);

// Ends a process this program started and closes both its handles: each of
// `windows` (its boxes, its main window) is asked to close, and a process
// still there after `grace` is terminated.
void EndProcess(PROCESS_INFORMATION& process, const std::vector<HWND>& windows, Ms grace);

struct Box {
  HWND hwnd;
  std::wstring title;
  std::wstring text;
};

// One running Vardigo.exe, started from beside this program.
class Vardigo {
 public:
  // Returns once its main window exists.
  Vardigo();
  // The same for the program at `exe`, in EnvironmentWith(`environment`).
  Vardigo(const std::wstring& exe, const std::vector<std::wstring>& environment);
  // Ends the process if the test has not: close box first, then terminate.
  ~Vardigo();
  Vardigo(const Vardigo&) = delete;
  Vardigo& operator=(const Vardigo&) = delete;

  DWORD Pid() const { return pid_; }
  HWND Main() const { return main_; }
  HWND Control(int id) const;
  std::wstring Text(int id) const { return TextOf(Control(id)); }
  void SetText(int id, const std::wstring& text);

  // Posted, so a click that opens a modal box does not block the driver.
  void Click(int id);
  void ClickLabel(int id);
  void PostToMain(UINT message, WPARAM wp, LPARAM lp);
  // What the shell does on a mouse event over the notification icon.
  void TrayCallback(int mouseMessage) { PostToMain(WM_MOUSEMOVE, 1, mouseMessage); }

  // Returns once Vardigo has handled every message posted to it before.
  void Sync();

  // The file chooser, open now.
  HWND WaitForChooser();
  std::wstring ChooserFileName();
  void Choose(const std::wstring& path);
  void CancelChooser();

  // Message boxes: every visible #32770 of this process except the chooser.
  std::vector<HWND> Boxes() const;
  // The first box to show; throws if it carries another title.
  Box WaitForBox(const std::wstring& title, Ms timeout = kBoxWait);
  void Answer(const Box& box);
  // Waits for a box titled `title`, answers it and returns its text.
  std::wstring AnswerBox(const std::wstring& title, Ms timeout = kBoxWait);
  // Whether a box shows within `period`; leaves it open.
  bool BoxWithin(Ms period) const;
  // Throws if any box shows within `period`.
  void ExpectNoBoxFor(Ms period);
  // Throws if the number of open boxes leaves `count` within `period`.
  void ExpectBoxCountFor(std::size_t count, Ms period);

  // The event list window, or nullptr while there is none.
  HWND Events() const;
  HWND EventsControl(int id) const;
  std::vector<std::wstring> EventLines() const;
  void ClickEvents(int id);
  void WaitForEventLines(const std::vector<std::wstring>& lines);

  void WaitForMainVisible(bool visible);
  void WaitForText(int id, const std::wstring& text);

  bool Exited(Ms timeout) const;

 private:
  HWND FindTopLevel(const wchar_t* cls, const wchar_t* title, bool visibleOnly) const;

  PROCESS_INFORMATION process_{};
  DWORD pid_ = 0;
  HWND main_ = nullptr;
};

}  // namespace e2e

// Runs Vardigo.exe and the reference program in pairs: in each pair both are
// started, then every measurement is taken of one and at once of the other
// (who goes first, at the start too, flips every pair), each watching a
// folder of its own while the other sits stopped, which costs nothing. Then
// Vardigo and a copy of itself make a pair the same way for the rows of
// starting and checking every second: the harness's own spread, beside each
// ratio. It writes one line per reading: "metric <TAB> program <TAB> pair
// <TAB> value". It knows the programs only by their windows. What Linux sees
// of a process (memory, CPU, context switches, syscalls) is read by the probe
// script, which this program runs as a Linux command at each measuring point.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"

namespace {

using e2e::Fail;
using e2e::FileNameEdit;
using e2e::FindDescendant;
using e2e::Ms;
using e2e::PidOf;
using e2e::TitleOf;
using namespace std::chrono_literals;

struct Subject {
  const char* label;
  const wchar_t* exe;
  const wchar_t* mainClass;
};

const Subject kVardigo{"vardigo", L"Vardigo.exe", L"VardigoMain"};
const Subject kReference{"reference", L"bench_reference.exe", L"VardigoBenchReference"};
// Vardigo against a second copy of itself, under a name of its own so that
// the probe tells the two apart: what the harness makes of one program
// against itself.
const Subject kSelf{"self", L"Vardigo.exe", L"VardigoMain"};
const Subject kCopy{"copy", L"VardigoSame.exe", L"VardigoMain"};

const std::wstring& kChooserTitle = e2e::text::kChooserTitle;
constexpr int kLatencyIntervals[] = {1, 10, 30};
constexpr int kTransientMs[] = {50, 100, 1000};
// The interval of the rows that want no timer tick inside them.
constexpr int kLongInterval = 30;
// The first change after Start, at an interval no timer tick comes within.
constexpr int kFirstInterval = 600;
constexpr int kAwayMs = 300;
// Folders made and removed beside the install folder, per second.
constexpr int kChurnPerSecond = 100;

struct Settings {
  int pairs = 10;
  int cpuWindow = 20;  // s of CPU while checking at 1 s
  int tickTrace = 4;   // s of strace while checking at 1 s
  int idleWindow = 5;  // s of each of the two windows between ticks
  int busyWindow = 5;  // s of CPU with a file beside the watched ones written 1000 times a second
  int busyTrace = 3;   // s of strace of the same
  int boxWindow = 4;   // s of each of the two windows while a box waits
  int changes = 2;     // changes timed per interval per pair
  int transients = 2;  // changes undone per duration per pair
  int renames = 2;     // times per pair the install folder is renamed away and back
  int profile = 0;     // s of CPU samples while checking at 1 s; only that, when set
  int calls = 0;       // s of Wine's relay trace while checking at 1 s; only that, when set
  bool self = false;   // after each pair, Vardigo against its copy: start and checking at 1 s
  bool same = false;   // only that pair
  std::wstring referenceArgs;  // "--timer" for the reference without notifications
  std::wstring probe;          // Linux path of the probe script
  std::wstring state;          // Linux path of the run's state folder
};

int EnvInt(const wchar_t* name, int fallback) {
  wchar_t value[32] = {};
  if (!GetEnvironmentVariableW(name, value, 32)) return fallback;
  return _wtoi(value);
}

std::wstring EnvText(const wchar_t* name, bool required = true) {
  wchar_t value[1024] = {};
  if (!GetEnvironmentVariableW(name, value, 1024)) {
    if (required) Fail(std::wstring(name) + L" is not set");
    return L"";
  }
  return value;
}

void Record(const std::string& metric, const char* program, int pair, double value) {
  std::printf("%s\t%s\t%d\t%.3f\n", metric.c_str(), program, pair, value);
  std::fflush(stdout);
}

void Progress(const std::string& what) {
  std::fprintf(stderr, "bench: %s\n", what.c_str());
  std::fflush(stderr);
}

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

// A Linux path as Wine's Z: drive, which maps the root.
std::wstring DosPath(std::wstring path) {
  for (auto& c : path) {
    if (c == L'/') c = L'\\';
  }
  return L"Z:" + path;
}

std::wstring Beside(const wchar_t* name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path = self;
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Bounded, so a hung program fails the run instead of hanging it.
void SetText(HWND window, const wchar_t* text) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                           10000, &result)) {
    Fail(L"a window did not take its text within 10 s");
  }
}

// A window's text, read through its thread. Not SMTO_ABORTIFHUNG: Wine may
// take a program that has long waited in MsgWaitForMultipleObjectsEx for a
// hung one.
std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  DWORD_PTR copied = 0;
  const double begun = NowMs();
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                           10000, &copied)) {
    Fail(L"a window did not give its text within 10 s");
  }
  if (NowMs() - begun > 1000) {
    Progress("a window took " + std::to_string(NowMs() - begun) + " ms to answer");
  }
  return text;
}

// Changes of a watched file, each one a change a check must tell.
class Changes {
 public:
  explicit Changes(const std::wstring& path) : path_(path) {}
  bool ReadOnly() const { return readOnly_; }
  // An attribute event.
  void SetReadOnly(bool on) {
    readOnly_ = on;
    e2e::SetReadOnly(path_, on);
  }
  void Toggle() { SetReadOnly(!readOnly_); }
  // In turn: read-only set, read-only cleared, and a new file of another size
  // and time put in place by a rename (created, written and renamed, as an
  // installer does).
  void Next() {
    switch (next_++ % 3) {
      case 0:
        SetReadOnly(true);
        break;
      case 1:
        SetReadOnly(false);
        break;
      default:
        big_ = !big_;
        e2e::ReplaceWith(path_, big_ ? 8192 : 4096,
                         big_ ? e2e::kChangedStamp : e2e::kOriginalStamp);
    }
  }

 private:
  std::wstring path_;
  bool readOnly_ = false;
  bool big_ = false;
  unsigned next_ = 0;
};

// Does `step` `perSecond` times a second beside the watched files (a busy
// log's writes, another program's folders), on a thread of its own, until it
// goes out of scope.
class Load {
 public:
  Load(double perSecond, std::function<void()> step)
      : perSecond_(perSecond), step_(std::move(step)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Load() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

  // Steps made between the two calls, per second.
  void Mark() {
    markDone_ = done_;
    markMs_ = NowMs();
  }
  double RateSinceMark() const {
    return static_cast<double>(done_ - markDone_) * 1000.0 / (NowMs() - markMs_);
  }

 private:
  // Sleep(1) wakes about every millisecond; a late wake does what is due.
  void Run() {
    const double begun = NowMs();
    long long made = 0;
    while (!stop_) {
      const auto due = static_cast<long long>((NowMs() - begun) * perSecond_ / 1000);
      for (; made < due && !stop_; ++made) {
        step_();
        ++done_;
      }
      Sleep(1);
    }
  }

  double perSecond_;
  std::function<void()> step_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> done_{0};
  long long markDone_ = 0;
  double markMs_ = 0;
};

// A folder's path without its last backslash, as MoveFileW takes it.
std::wstring Bare(const std::wstring& folder) { return folder.substr(0, folder.size() - 1); }

void Move(const std::wstring& from, const std::wstring& to) {
  if (!MoveFileW(from.c_str(), to.c_str())) {
    Fail(L"cannot move " + from + L" to " + to + L" (error " + std::to_wstring(GetLastError()) +
         L")");
  }
}

// One running program, with the folder it watches, started from beside this
// driver and ended when this goes out of scope.
class Run {
 public:
  Run(const Subject& subject, const std::wstring& args, const Settings& settings, int pair)
      : subject_(subject),
        settings_(settings),
        pair_(pair),
        files_(4096, 1024, Wide(subject.label)),
        program_(files_.Program()) {
    const std::wstring exe = Beside(subject.exe);
    std::wstring commandLine = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Counting calls: Wine's relay trace of every call into its DLLs, with
    // times, on the stderr this driver has.
    const std::wstring environment =
        settings.calls ? e2e::EnvironmentWith({L"WINEDEBUG=+timestamp,+relay"}) : L"";
    started_ = NowMs();
    const bool made =
        CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                       environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                       environment.empty() ? nullptr : const_cast<wchar_t*>(environment.data()),
                       nullptr, &startup, &process_);
    if (!made) Fail(L"cannot start " + exe + L" (error " + std::to_wstring(GetLastError()) + L")");
  }

  ~Run() {
    std::vector<HWND> windows = Boxes();
    windows.push_back(main_);
    e2e::EndProcess(process_, windows, 5s);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  const Subject& Who() const { return subject_; }
  const char* Label() const { return subject_.label; }
  const e2e::FixtureFolder& Files() const { return files_; }
  Changes& Program() { return program_; }

  void Record(const std::string& metric, double value) const {
    ::Record(metric, subject_.label, pair_, value);
  }

  // Time from CreateProcess to the chooser being visible. The poll is tight
  // so the reading is not rounded up to a long sleep.
  double WaitForChooser() {
    const double end = started_ + 30000;
    for (;;) {
      if ((chooser_ = VisibleChooser()) != nullptr) break;
      if (NowMs() > end) Fail(L"no chooser within 30 s from " + std::wstring(subject_.exe));
      Sleep(1);
    }
    const double elapsed = NowMs() - started_;
    e2e::WaitUntil([&] { return (main_ = TopLevel(subject_.mainClass)) != nullptr; }, 10s,
                   L"no main window of class " + std::wstring(subject_.mainClass));
    return elapsed;
  }

  void Choose() {
    SetText(FileNameEdit(chooser_), files_.Program().c_str());
    HWND open = FindDescendant(chooser_, IDOK, L"Button");
    if (!open) Fail(L"the file chooser has no Open button");
    PostMessageW(open, BM_CLICK, 0, 0);
    e2e::WaitUntil([&] { return !e2e::IsVisible(chooser_); }, 10s,
                   L"the chooser did not close after choosing " + files_.Program());
  }

  void Start(int seconds) {
    SetText(Control(e2e::form1::scaninterval), std::to_wstring(seconds).c_str());
    Press(e2e::text::kStop);
  }
  void Stop() { Press(e2e::text::kStart); }
  // Whether it checks: Vardigo stops by itself after a deletion.
  bool Checking() const { return TextOf(Control(e2e::form1::Command2)) == e2e::text::kStop; }

  // Every visible #32770 of this process that is not the chooser.
  std::vector<HWND> Boxes() const {
    std::vector<HWND> boxes;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
      if (PidOf(w) == process_.dwProcessId && IsWindowVisible(w) && TitleOf(w) != kChooserTitle) {
        boxes.push_back(w);
      }
    }
    return boxes;
  }

  // Polls every millisecond until `until`; returns the time a box first
  // showed, or a negative number.
  double BoxBy(double until) const {
    for (;;) {
      if (!Boxes().empty()) return NowMs();
      if (NowMs() >= until) return -1;
      Sleep(1);
    }
  }

  // Answers every box as it comes until none has come for `quiet`; returns
  // how many there were.
  int Drain(Ms quiet = 400ms) {
    int answered = 0;
    double last = NowMs();
    while (NowMs() - last < static_cast<double>(quiet.count())) {
      const auto boxes = Boxes();
      if (boxes.empty()) {
        Sleep(5);
        continue;
      }
      HWND ok = GetDlgItem(boxes.front(), IDOK);
      if (!ok) Fail(L"a box of " + std::wstring(subject_.exe) + L" has no OK button");
      PostMessageW(ok, BM_CLICK, 0, 0);
      e2e::WaitUntil([&] { return !IsWindowVisible(boxes.front()); }, 5s,
                     L"a box did not close after OK");
      ++answered;
      last = NowMs();
    }
    return answered;
  }

  // The probe's actions: status, window SECONDS, strace SECONDS. Wine does
  // not wait for a Linux process, so the probe leaves its exit status in a
  // file; the driver sleeps through the window, then looks for it.
  void Probe(const char* action, const std::string& metric, int seconds = 0) const {
    const std::wstring done = DosPath(settings_.state) + L"\\done";
    DeleteFileW(done.c_str());
    std::wstring command = L"/bin/sh " + settings_.probe + L" " + settings_.state + L" " +
                           Wide(action) + L" " + Wide(subject_.label) + L" " + subject_.exe + L" " +
                           Wide(metric.c_str()) + L" " + std::to_wstring(seconds) + L" " +
                           std::to_wstring(pair_);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION probe{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &probe)) {
      Fail(L"cannot run the probe (error " + std::to_wstring(GetLastError()) + L")");
    }
    CloseHandle(probe.hThread);
    CloseHandle(probe.hProcess);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    e2e::WaitUntil([&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; },
                   Ms(60000), L"the probe did not finish: " + command);
    char status[16] = {};
    HANDLE file = CreateFileW(done.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    DWORD read = 0;
    if (file != INVALID_HANDLE_VALUE) {
      ReadFile(file, status, sizeof status - 1, &read, nullptr);
      CloseHandle(file);
    }
    if (status[0] != '0') Fail(L"the probe failed: " + command);
  }

 private:
  void Press(const std::wstring& caption) {
    HWND button = Control(e2e::form1::Command2);
    PostMessageW(button, BM_CLICK, 0, 0);
    e2e::WaitUntil([&] { return TextOf(button) == caption; }, 10s,
                   std::wstring(subject_.exe) + L" did not read " + caption);
  }

  HWND VisibleChooser() const {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", kChooserTitle.c_str()); w;
         w = FindWindowExW(nullptr, w, L"#32770", kChooserTitle.c_str())) {
      if (PidOf(w) == process_.dwProcessId && IsWindowVisible(w)) return w;
    }
    return nullptr;
  }

  HWND TopLevel(const wchar_t* cls) const {
    for (HWND w = FindWindowExW(nullptr, nullptr, cls, nullptr); w;
         w = FindWindowExW(nullptr, w, cls, nullptr)) {
      if (PidOf(w) == process_.dwProcessId) return w;
    }
    return nullptr;
  }

  HWND Control(int id) const {
    HWND control = FindDescendant(main_, id, nullptr);
    if (!control) Fail(std::wstring(subject_.exe) + L" has no control " + std::to_wstring(id));
    return control;
  }

  const Subject& subject_;
  const Settings& settings_;
  int pair_;
  e2e::FixtureFolder files_;
  Changes program_;
  PROCESS_INFORMATION process_{};
  double started_ = 0;
  HWND chooser_ = nullptr;
  HWND main_ = nullptr;
};

// ---- the phases, each run for one program and then at once for the other ----

void Launch(Run& run) {
  run.Record("launch_ms", run.WaitForChooser());
  Sleep(1000);  // let the chooser finish filling its list
  run.Probe("status", "chooser");
  run.Choose();
}

// The first change after the choice and Start, 1.5 s in, at an interval of
// 600 s: change to box. Runs first after the choice.
void FirstChange(Run& run, const Settings&) {
  run.Start(kFirstInterval);
  Sleep(1500);
  const double before = NowMs();
  run.Program().Toggle();
  const double shown = run.BoxBy(before + 5000);
  if (shown < 0) {
    run.Record("first600_missed", 1);
  } else {
    run.Record("first600_ms", shown - before);
  }
  run.Drain();
  // Put back, so the rows after it begin from the files as they were.
  run.Program().Toggle();
  run.BoxBy(NowMs() + 2000);
  run.Drain();
  run.Stop();
}

// Checking every second with nothing changing, the window a little after
// Start.
void SteadyTicks(Run& run, const Settings& s) {
  run.Start(1);
  Sleep(2500);
  run.Probe("window", "tick1", s.cpuWindow);
  run.Probe("status", "after");
  run.Probe("strace", "tick", s.tickTrace);
  run.Stop();
}

// Where the CPU of ticking goes, by module.
void Profile(Run& run, const Settings& s) {
  run.Start(1);
  Sleep(2500);
  run.Probe("perf", "profile", s.profile);
  run.Stop();
}

// The calls each tick makes into Wine's DLLs, from the relay trace: the
// window's bounds on the trace's clock (GetTickCount, in seconds). The other
// program sits stopped meanwhile and calls nothing.
void Calls(Run& run, const Settings& s) {
  run.Start(1);
  Sleep(2500);
  run.Record("calls_from_s", GetTickCount() / 1000.0);
  Sleep(static_cast<DWORD>(s.calls) * 1000);
  run.Record("calls_to_s", GetTickCount() / 1000.0);
  run.Stop();
}

// From a change to its first box, and the boxes answered.
void Latency(Run& run, const Settings& s, int interval) {
  run.Start(interval);
  Sleep(500);
  for (int i = 0; i < s.changes; ++i) {
    const double before = NowMs();
    run.Program().Next();
    // A program that only has its timer tells it within the period.
    const double shown = run.BoxBy(before + interval * 1000.0 + 5000);
    if (shown < 0) {
      run.Record("lat" + std::to_string(interval) + "_missed", 1);
    } else {
      run.Record("lat" + std::to_string(interval) + "_ms", shown - before);
    }
    run.Drain();
  }
  run.Stop();
}

// Read-only set, then cleared after a while, at the long interval: told
// when a box shows by a second and a half after the clearing.
void Transients(Run& run, const Settings& s) {
  run.Start(kLongInterval);
  if (run.Program().ReadOnly()) {
    run.Program().SetReadOnly(false);
    run.BoxBy(NowMs() + 2000);
    run.Drain();
  }
  Sleep(500);
  for (int ms : kTransientMs) {
    for (int i = 0; i < s.transients; ++i) {
      const double set = NowMs();
      run.Program().SetReadOnly(true);
      double shown = run.BoxBy(set + ms);
      const double left = set + ms - NowMs();
      if (left > 0) Sleep(static_cast<DWORD>(left));
      run.Program().SetReadOnly(false);
      if (shown < 0) shown = run.BoxBy(NowMs() + 1500);
      run.Record("told" + std::to_string(ms), shown < 0 ? 0 : 1);
      run.Drain();
    }
  }
  run.Stop();
}

// Checking at the long interval with nothing changing, between its ticks
// (the first one is a whole period after Start).
void Idle(Run& run, const Settings& s) {
  run.Start(kLongInterval);
  Sleep(1500);
  run.Probe("window", "idle", s.idleWindow);
  run.Probe("strace", "idle", s.idleWindow);
  run.Stop();
}

// The same once a change has been told: whatever the change set going (the
// settle after a notification, the watch armed again) must have gone quiet.
// A program that only has its timer tells it at the tick; either way the
// next tick is a whole period after the check that told it.
void IdleAfterAChange(Run& run, const Settings& s) {
  run.Start(kLongInterval);
  Sleep(500);
  run.Program().Toggle();
  if (run.BoxBy(NowMs() + kLongInterval * 1000.0 + 5000) < 0) {
    Fail(std::wstring(run.Who().exe) + L" told no change");
  }
  run.Drain();
  Sleep(1500);
  run.Probe("window", "idle_after", s.idleWindow);
  run.Probe("strace", "idle_after", s.idleWindow);
  // Put back, so the rows after it begin from the files as they were.
  run.Program().Toggle();
  run.BoxBy(NowMs() + kLongInterval * 1000.0 + 5000);
  run.Drain();
  run.Stop();
}

// At the long interval, with `load` running beside the install: what the
// checks it brings cost. `rows` names the rows, `rate` the load's own.
void UnderLoad(Run& run, const Settings& s, const char* rows, const char* rate, double perSecond,
               std::function<void()> step) {
  run.Start(kLongInterval);
  {
    Load load(perSecond, std::move(step));
    Sleep(1000);
    load.Mark();
    run.Probe("window", rows, s.busyWindow);
    run.Record(rate, load.RateSinceMark());
    run.Probe("strace", rows, s.busyTrace);
  }
  Sleep(300);
  run.Drain();
  run.Stop();
}

// A line appended to a file beside the watched ones a thousand times a
// second, as a busy log would.
void Busy(Run& run, const Settings& s) {
  const std::wstring path = run.Files().Folder() + L"busy.log";
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail(L"cannot create " + path);
  UnderLoad(run, s, "busy", "busy_writes_per_s", 1000, [file] {
    static const char line[] = "2026-12-18 12:00:00.000 busy log line\r\n";
    DWORD written = 0;
    WriteFile(file, line, sizeof line - 1, &written, nullptr);
  });
  CloseHandle(file);
}

// The install folder renamed away for 300 ms and back, at the long
// interval: told when a box shows by a second after it is back.
void RenamedAway(Run& run, const Settings& s) {
  const std::wstring folder = Bare(run.Files().Folder());
  for (int i = 0; i < s.renames; ++i) {
    if (!run.Checking()) run.Start(kLongInterval);
    Sleep(500);
    const double moved = NowMs();
    Move(folder, folder + L".away");
    double shown = run.BoxBy(moved + kAwayMs);
    const double left = moved + kAwayMs - NowMs();
    if (left > 0) Sleep(static_cast<DWORD>(left));
    Move(folder + L".away", folder);
    if (shown < 0) shown = run.BoxBy(NowMs() + 1000);
    run.Record("away300_told", shown < 0 ? 0 : 1);
    run.Drain();
  }
  if (run.Checking()) run.Stop();
}

// The install folder swapped for a copy at the long interval, then a change
// in the copy: change to box (at the next timer tick, were the copy not
// watched).
void Swapped(Run& run, const Settings& s) {
  const std::wstring folder = Bare(run.Files().Folder());
  e2e::FixtureFolder copy(4096, 1024, std::wstring(Wide(run.Label())) + L"-copy");
  const std::wstring other = Bare(copy.Folder());
  run.Start(kLongInterval);
  Sleep(500);
  Move(folder, folder + L".old");
  Move(other, folder);
  run.BoxBy(NowMs() + 1000);
  run.Drain();  // the swap itself, told as changes
  Changes swapped(run.Files().Program());
  for (int i = 0; i < s.changes; ++i) {
    const double before = NowMs();
    swapped.Next();
    const double shown = run.BoxBy(before + kLongInterval * 1000.0 + 5000);
    if (shown < 0) {
      run.Record("swap_missed", 1);
    } else {
      run.Record("swap_ms", shown - before);
    }
    run.Drain();
  }
  Move(folder, other);
  Move(folder + L".old", folder);
  run.BoxBy(NowMs() + 1000);
  run.Drain();
  if (run.Checking()) run.Stop();
}

// A folder made beside the install folder and removed again, 100 times a
// second, as another program installing beside it.
void BusyParent(Run& run, const Settings& s) {
  const std::wstring name = Bare(run.Files().Folder()) + L"-churn";
  UnderLoad(run, s, "parent", "parent_folders_per_s", kChurnPerSecond, [&name] {
    CreateDirectoryW(name.c_str(), nullptr);
    RemoveDirectoryW(name.c_str());
  });
  RemoveDirectoryW(name.c_str());
}

// An alert box left waiting while checking every second.
void BoxWaits(Run& run, const Settings& s) {
  run.Start(1);
  Sleep(300);
  run.Program().Toggle();
  if (run.BoxBy(NowMs() + 5000) < 0) Fail(std::wstring(run.Who().exe) + L" showed no box");
  Sleep(1500);
  run.Probe("window", "box", s.boxWindow);
  run.Probe("strace", "box", s.boxWindow);
  run.Drain();
  run.Stop();
}

// The floor: the same changes, timed to the wake of a program that only
// waits for the folder's notification.
void Floor(const Settings& s, int pair) {
  e2e::FixtureFolder files(4096, 1024, L"floor");
  Changes program(files.Program());
  const std::wstring name = L"VardigoBenchFloor" + std::to_wstring(GetCurrentProcessId());
  HANDLE woke = CreateEventW(nullptr, FALSE, FALSE, name.c_str());
  const std::wstring exe = Beside(L"bench_floor.exe");
  // Without its last backslash, which would escape the closing quote.
  const std::wstring folder = files.Folder().substr(0, files.Folder().size() - 1);
  std::wstring commandLine = L"\"" + exe + L"\" \"" + folder + L"\" " + name;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!woke || !CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process)) {
    Fail(L"cannot start " + exe);
  }
  if (WaitForSingleObject(woke, 10000) != WAIT_OBJECT_0) Fail(L"the floor program did not start");
  Sleep(300);
  const int trials = s.changes * static_cast<int>(std::size(kLatencyIntervals));
  for (int i = 0; i < trials; ++i) {
    ResetEvent(woke);
    const double before = NowMs();
    program.Next();
    if (WaitForSingleObject(woke, 5000) != WAIT_OBJECT_0) {
      Record("floor_missed", "floor", pair, 1);
    } else {
      Record("floor_ms", "floor", pair, NowMs() - before);
    }
    Sleep(200);  // the rest of the change's events
  }
  e2e::EndProcess(process, {}, 0ms);
  CloseHandle(woke);
}

std::wstring ArgsOf(const Subject& subject, const Settings& s) {
  return &subject == &kReference ? s.referenceArgs : L"";
}

// The rows a pair takes.
enum class Rows { All, StartAndTicks, Profile, Calls };

// Starts both programs, then takes each row of one and at once of the
// other. Which goes first, at the start as in every row, flips every pair:
// a pair's first start reads slower than its second.
void Pair(const Subject& a, const Subject& b, Rows rows, const Settings& s, int pair) {
  const Subject* order[2] = {&a, &b};
  if (pair % 2 != 0) std::swap(order[0], order[1]);
  std::unique_ptr<Run> runs[2];
  for (int i = 0; i < 2; ++i) {
    runs[i] = std::make_unique<Run>(*order[i], ArgsOf(*order[i], s), s, pair);
    Launch(*runs[i]);
  }
  const std::string name = "pair " + std::to_string(pair + 1) + "/" + std::to_string(s.pairs) +
                           (&a == &kSelf ? ", Vardigo against its copy" : "");
  const auto both = [&](const char* what, const std::function<void(Run&)>& phase) {
    Progress(name + ": " + what);
    for (auto& run : runs) phase(*run);
  };
  switch (rows) {
    case Rows::Profile:
      both("where the CPU goes", [&](Run& r) { Profile(r, s); });
      return;
    case Rows::Calls:
      both("the calls of a tick", [&](Run& r) { Calls(r, s); });
      return;
    case Rows::StartAndTicks:
      both("checking every second", [&](Run& r) { SteadyTicks(r, s); });
      return;
    case Rows::All:
      break;
  }
  both("the first change after Start", [&](Run& r) { FirstChange(r, s); });
  both("checking every second", [&](Run& r) { SteadyTicks(r, s); });
  for (int interval : kLatencyIntervals) {
    both(("change to box at " + std::to_string(interval) + " s").c_str(),
         [&](Run& r) { Latency(r, s, interval); });
  }
  both("changes undone", [&](Run& r) { Transients(r, s); });
  both("nothing changes", [&](Run& r) { Idle(r, s); });
  both("nothing changes after one change", [&](Run& r) { IdleAfterAChange(r, s); });
  both("a busy folder", [&](Run& r) { Busy(r, s); });
  both("a box waits", [&](Run& r) { BoxWaits(r, s); });
  both("the folder renamed away and back", [&](Run& r) { RenamedAway(r, s); });
  both("the folder swapped", [&](Run& r) { Swapped(r, s); });
  both("folders made beside it", [&](Run& r) { BusyParent(r, s); });
}

void Warm(const Settings& s) {
  std::vector<const Subject*> subjects;
  if (!s.same) subjects = {&kVardigo, &kReference};
  if (s.same || s.self) subjects.insert(subjects.end(), {&kSelf, &kCopy});
  for (const Subject* subject : subjects) {
    Run run(*subject, ArgsOf(*subject, s), s, -1);
    run.WaitForChooser();
    Sleep(500);
  }
}

}  // namespace

int wmain() {
  try {
    Settings s;
    s.pairs = EnvInt(L"BENCH_PAIRS", s.pairs);
    s.cpuWindow = EnvInt(L"BENCH_CPU_WINDOW", s.cpuWindow);
    s.tickTrace = EnvInt(L"BENCH_TICK_TRACE", s.tickTrace);
    s.idleWindow = EnvInt(L"BENCH_IDLE_WINDOW", s.idleWindow);
    s.busyWindow = EnvInt(L"BENCH_BUSY_WINDOW", s.busyWindow);
    s.busyTrace = EnvInt(L"BENCH_BUSY_TRACE", s.busyTrace);
    s.boxWindow = EnvInt(L"BENCH_BOX_WINDOW", s.boxWindow);
    s.changes = EnvInt(L"BENCH_CHANGES", s.changes);
    s.transients = EnvInt(L"BENCH_TRANSIENTS", s.transients);
    s.renames = EnvInt(L"BENCH_RENAMES", s.renames);
    s.profile = EnvInt(L"BENCH_PROFILE", s.profile);
    s.calls = EnvInt(L"BENCH_CALLS", s.calls);
    s.same = EnvInt(L"BENCH_SAME", 0) != 0;
    s.self = EnvInt(L"BENCH_SELF", 0) != 0 && !s.profile && !s.calls;
    if (!s.same && EnvText(L"BENCH_REFERENCE", false) == L"timer") s.referenceArgs = L"--timer";
    s.probe = EnvText(L"BENCH_PROBE");
    s.state = EnvText(L"BENCH_STATE");
    // Both idle windows and the time before them fit between two ticks.
    if (2 * s.idleWindow + 3 >= kLongInterval) Fail(L"BENCH_IDLE_WINDOW is too long");

    // The first start of each fills Wine's caches; it is not counted.
    if (!s.calls) Warm(s);
    const Rows rows = s.profile ? Rows::Profile : s.calls ? Rows::Calls : Rows::All;
    for (int pair = 0; pair < s.pairs; ++pair) {
      if (!s.same) {
        if (rows == Rows::All) Floor(s, pair);
        Pair(kVardigo, kReference, rows, s, pair);
      }
      if (s.same || s.self) Pair(kSelf, kCopy, Rows::StartAndTicks, s, pair);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench: %s\n", e.what());
    return 1;
  }
}

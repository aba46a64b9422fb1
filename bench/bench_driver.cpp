// Runs Vardigo.exe and the reference program one after the other, the same
// steps for both, and writes one line per reading: "metric <TAB> program <TAB>
// value". It only knows the programs by their windows. What Linux sees of a
// process (memory, CPU, context switches, syscalls) is read by the probe
// script, which this program runs as a Linux command at each measuring point.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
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
  bool raisesBoxes;
};

const Subject kVardigo{"vardigo", L"Vardigo.exe", L"VardigoMain", true};
const Subject kReference{"reference", L"bench_reference.exe", L"VardigoBenchReference", false};

struct Settings {
  int rounds = 10;
  int window = 60;      // s of each CPU window
  int tickWindow = 12;  // s of strace while ticking at 1 s
  int boxWindow = 20;   // s while an alert box waits
  std::wstring probe;   // Linux path of the probe script
  std::wstring state;   // Linux path of the run's state folder
};

int EnvInt(const wchar_t* name, int fallback) {
  wchar_t value[32] = {};
  if (!GetEnvironmentVariableW(name, value, 32)) return fallback;
  return _wtoi(value);
}

std::wstring EnvText(const wchar_t* name) {
  wchar_t value[1024] = {};
  if (!GetEnvironmentVariableW(name, value, 1024)) Fail(std::wstring(name) + L" is not set");
  return value;
}

void Record(const char* metric, const Subject& s, double value) {
  std::printf("%s\t%s\t%.3f\n", metric, s.label, value);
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

// Bounded, so a hung program fails the run instead of hanging it.
void SetText(HWND window, const wchar_t* text) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text),
                           SMTO_NORMAL | SMTO_ABORTIFHUNG, 5000, &result)) {
    Fail(L"a window did not take its text within 5 s");
  }
}

// One running program, started from beside this driver and ended when this
// goes out of scope.
class Run {
 public:
  Run(const Subject& subject, const Settings& settings) : subject_(subject), settings_(settings) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring exe = self;
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + subject.exe;
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = NowMs();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process_)) {
      Fail(L"cannot start " + exe + L" (error " + std::to_wstring(GetLastError()) + L")");
    }
  }

  ~Run() {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      if (IsWindow(main_)) PostMessageW(main_, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(process_.hProcess, 5000) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
      }
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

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

  void Choose(const std::wstring& path) {
    SetText(FileNameEdit(chooser_), path.c_str());
    HWND open = FindDescendant(chooser_, IDOK, L"Button");
    if (!open) Fail(L"the file chooser has no Open button");
    PostMessageW(open, BM_CLICK, 0, 0);
    e2e::WaitUntil([&] { return !e2e::IsVisible(chooser_); }, 10s,
                   L"the chooser did not close after choosing " + path);
  }

  void StartChecking(const wchar_t* seconds) {
    HWND interval = Control(e2e::form1::scaninterval);
    SetText(interval, seconds);
    HWND button = Control(e2e::form1::Command2);
    PostMessageW(button, BM_CLICK, 0, 0);
    e2e::WaitUntil([&] { return e2e::TextOf(button) == e2e::text::kStop; }, 10s,
                   L"checking did not start");
  }

  // A visible #32770 of this process that is not the chooser.
  HWND WaitForBox(Ms timeout) {
    HWND box = nullptr;
    e2e::WaitUntil(
        [&] {
          for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
               w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            if (PidOf(w) == process_.dwProcessId && IsWindowVisible(w) &&
                TitleOf(w) != e2e::text::kChooserTitle) {
              box = w;
              return true;
            }
          }
          return false;
        },
        timeout, L"no alert box from " + std::wstring(subject_.exe));
    return box;
  }

  // The probe's actions: status, window SECONDS, strace SECONDS. Wine does
  // not wait for a Linux process, so the probe leaves its exit status in a
  // file; the driver sleeps through the window, then looks for it.
  void Probe(const char* action, const char* metric, int seconds = 0) {
    const std::wstring done = DosPath(settings_.state) + L"\\done";
    DeleteFileW(done.c_str());
    std::wstring command = L"/bin/sh " + settings_.probe + L" " + settings_.state + L" " +
                           Wide(action) + L" " + Wide(subject_.label) + L" " + subject_.exe + L" " +
                           Wide(metric) + L" " + std::to_wstring(seconds);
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
  static std::wstring Wide(const char* text) {
    return std::wstring(text, text + std::strlen(text));
  }

  // A Linux path as Wine's Z: drive, which maps the root.
  static std::wstring DosPath(std::wstring path) {
    for (auto& c : path) {
      if (c == L'/') c = L'\\';
    }
    return L"Z:" + path;
  }

  HWND VisibleChooser() const {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", e2e::text::kChooserTitle.c_str()); w;
         w = FindWindowExW(nullptr, w, L"#32770", e2e::text::kChooserTitle.c_str())) {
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
    HWND control = GetDlgItem(main_, id);
    if (!control) Fail(std::wstring(subject_.exe) + L" has no control " + std::to_wstring(id));
    return control;
  }

  const Subject& subject_;
  const Settings& settings_;
  PROCESS_INFORMATION process_{};
  double started_ = 0;
  HWND chooser_ = nullptr;
  HWND main_ = nullptr;
};

// The chooser open, then idle, then checking every 10 s.
void IdleAndSlowTicks(const Subject& s, const Settings& settings) {
  e2e::FixtureFolder files(4096, 1024);
  Run run(s, settings);
  Record("launch_ms", s, run.WaitForChooser());
  Sleep(1000);  // let the chooser finish filling its list
  run.Probe("status", "chooser");
  run.Choose(files.Program());
  Sleep(2000);
  run.Probe("window", "idle", settings.window);
  run.StartChecking(L"10");
  run.Probe("window", "tick10", settings.window);
}

// Checking every second, then an alert box left waiting.
void FastTicksAndBox(const Subject& s, const Settings& settings) {
  e2e::FixtureFolder files(4096, 1024);
  Run run(s, settings);
  Record("launch_ms", s, run.WaitForChooser());
  run.Choose(files.Program());
  // Two ticks first: the one that takes the baselines is not a steady tick.
  run.StartChecking(L"1");
  Sleep(2500);
  run.Probe("window", "tick1", settings.window);
  run.Probe("status", "after60");
  run.Probe("strace", "tick", settings.tickWindow);
  if (!s.raisesBoxes) return;
  e2e::ReplaceWith(files.Program(), 8192, e2e::kChangedStamp);
  run.WaitForBox(10s);
  Sleep(2000);
  run.Probe("window", "box", settings.boxWindow);
  run.Probe("strace", "box", settings.boxWindow);
}

void Warm(const Subject& s, const Settings& settings) {
  Run run(s, settings);
  run.WaitForChooser();
  Sleep(500);
}

}  // namespace

int wmain() {
  try {
    Settings settings;
    settings.rounds = EnvInt(L"BENCH_ROUNDS", settings.rounds);
    settings.window = EnvInt(L"BENCH_WINDOW", settings.window);
    settings.tickWindow = EnvInt(L"BENCH_TICK_WINDOW", settings.tickWindow);
    settings.boxWindow = EnvInt(L"BENCH_BOX_WINDOW", settings.boxWindow);
    settings.probe = EnvText(L"BENCH_PROBE");
    settings.state = EnvText(L"BENCH_STATE");

    // The first start of each fills Wine's caches; it is not counted.
    Warm(kVardigo, settings);
    Warm(kReference, settings);
    for (int round = 0; round < settings.rounds; ++round) {
      // The order flips every round so drift in the machine's load falls on
      // both alike.
      const Subject& first = round % 2 ? kReference : kVardigo;
      const Subject& second = round % 2 ? kVardigo : kReference;
      for (const Subject* s : {&first, &second}) {
        Progress("round " + std::to_string(round + 1) + "/" + std::to_string(settings.rounds) +
                 ": " + s->label + ", idle and every 10 s");
        IdleAndSlowTicks(*s, settings);
      }
      for (const Subject* s : {&first, &second}) {
        Progress("round " + std::to_string(round + 1) + "/" + std::to_string(settings.rounds) +
                 ": " + s->label + ", every 1 s" + (s->raisesBoxes ? " and a waiting box" : ""));
        FastTicksAndBox(*s, settings);
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench: %s\n", e.what());
    return 1;
  }
}

// Soak: the real Vardigo.exe at a given interval for a given number of
// minutes while its two watched files change every few seconds in varied
// ways. The alerts each change must raise are worked out here, from the
// directory entries read before and after it, so every box, every event-list
// line and every alert that never came is counted. Change notifications bring
// the check forward, so each alert is due within about a second of its change
// (or of the box before it), whatever the interval; with --timer-only, within
// one period.
//
//   vardigo_soak.exe --minutes M [--interval N] [--timer-only] [--seed S] [--log FILE]
//
// Exit status: 0 when nothing was lost, late, doubled or unexpected; 1 when
// something was; 2 when the soak itself could not go on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <stdexcept>

#include "driver.h"  // brings <windows.h>, which <psapi.h> needs first

#include <psapi.h>

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

// Once the last expected box of a change is answered, the change's slot stays
// open this long, more than a notified check and a one-second tick, so a
// doubled alert still falls inside it.
constexpr Ms kQuietAfter = 2s;
// A notified alert is due this long after its change, or after the box before
// it was answered: the notification, the settle time, the check and the box.
constexpr Ms kNotifiedWithin = 1s;

struct Settings {
  int interval = 1;        // s
  bool timerOnly = false;  // a build that checks on its timer alone
  // An alert that comes later than this is late (never, with --timer-only).
  Ms dueWithin() const { return timerOnly ? Ms(interval * 1000 + 2000) : kNotifiedWithin; }
  // An expected alert that has not come this long after its change is lost:
  // by then even the timer would have told it.
  Ms lostAfter() const { return Ms(interval * 1000 + 10'000); }
};

// ---- the comparison, worked out from the entries ----

ULONGLONG Ticks(const FILETIME& t) {
  return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

FILETIME FromTicks(ULONGLONG ticks) {
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

constexpr ULONGLONG kTicksPerSecond = 10'000'000;

// What Vardigo compares: the size, both times to the second, three tags.
struct Entry {
  ULONGLONG size = 0;
  ULONGLONG creationSecond = 0;
  ULONGLONG writeSecond = 0;
  FILETIME lastWrite{};
  DWORD attributes = 0;

  bool Has(DWORD bit) const { return (attributes & bit) != 0; }
};

Entry ReadEntry(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    Fail(L"cannot read the entry of " + path + L" (error " + std::to_wstring(GetLastError()) +
         L")");
  }
  FindClose(search);
  Entry e;
  e.size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  e.creationSecond = Ticks(found.ftCreationTime) / kTicksPerSecond;
  e.writeSecond = Ticks(found.ftLastWriteTime) / kTicksPerSecond;
  e.lastWrite = found.ftLastWriteTime;
  e.attributes = found.dwFileAttributes;
  return e;
}

// The alerts a check raises for an entry that went from `base` to `now`, in
// the order it raises them.
std::vector<std::wstring> ExpectedAlerts(const text::FileAlerts& t, const Entry& base,
                                         const Entry& now) {
  std::vector<std::wstring> alerts;
  if (now.size != base.size) alerts.push_back(t.size);
  if (now.creationSecond != base.creationSecond) alerts.push_back(t.creation);
  if (now.writeSecond != base.writeSecond) alerts.push_back(t.modified);
  const DWORD ro = FILE_ATTRIBUTE_READONLY, cmp = FILE_ATTRIBUTE_COMPRESSED,
              arc = FILE_ATTRIBUTE_ARCHIVE;
  if (base.Has(ro) != now.Has(ro)) {
    alerts.push_back(base.Has(ro) ? t.readOnlyRemoved : t.readOnlyAdded);
  }
  if (base.Has(cmp) != now.Has(cmp)) {
    alerts.push_back(now.Has(cmp) ? t.compressed : t.decompressed);
  }
  if (base.Has(arc) != now.Has(arc)) {
    alerts.push_back(base.Has(arc) ? t.archiveRemoved : t.archiveAdded);
  }
  return alerts;
}

// ---- the changes ----

enum class Kind { Append, Rewrite, Truncate, LastWrite, ReadOnly };
constexpr int kKinds = 5;
const wchar_t* const kKindNames[kKinds] = {L"append", L"rewrite", L"truncate", L"last-write time",
                                           L"read-only"};

constexpr ULONGLONG kLargest = 60000;  // files stay small, growth stays cheap

struct Watched {
  std::wstring path;
  const wchar_t* name;
  const text::FileAlerts* texts;
};

class Changer {
 public:
  explicit Changer(unsigned seed) : random_(seed) {}

  // Makes one change of a kind the file allows and returns what it did.
  std::wstring Change(const Watched& file, const Entry& before, Kind& kind) {
    std::vector<Kind> allowed{Kind::ReadOnly};
    // A read-only file refuses writes, on Windows as under Wine; under Wine
    // without root's override (as the soak runs) a new time as well.
    if (!before.Has(FILE_ATTRIBUTE_READONLY)) {
      allowed.push_back(Kind::LastWrite);
      allowed.push_back(Kind::Rewrite);
      if (before.size < kLargest) allowed.push_back(Kind::Append);
      if (before.size > 0) allowed.push_back(Kind::Truncate);
    }
    kind = allowed[Below(allowed.size())];
    switch (kind) {
      case Kind::Append:
        return Append(file.path);
      case Kind::Rewrite:
        return Rewrite(file.path, before);
      case Kind::Truncate:
        return Truncate(file.path, before);
      case Kind::LastWrite:
        return SetLastWrite(file.path, before);
      case Kind::ReadOnly:
        return ToggleReadOnly(file.path);
    }
    Fail(L"unknown change");
  }

  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  ULONGLONG Between(ULONGLONG low, ULONGLONG high) {
    return std::uniform_int_distribution<ULONGLONG>(low, high)(random_);
  }

 private:
  static HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition) {
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      Fail(L"cannot open " + path + L" (error " + std::to_wstring(GetLastError()) + L")");
    }
    return file;
  }

  static void Write(HANDLE file, const std::wstring& path, DWORD size) {
    const std::string bytes(size, 's');
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), size, &written, nullptr) || written != size) {
      const DWORD error = GetLastError();
      CloseHandle(file);
      Fail(L"cannot write " + path + L" (error " + std::to_wstring(error) + L")");
    }
  }

  // A random instant in 1995..2020, milliseconds and all.
  FILETIME PastInstant() {
    static const ULONGLONG from = Ticks(Stamp(1995, 1, 1));
    static const ULONGLONG to = Ticks(Stamp(2020, 12, 31));
    return FromTicks(Between(from, to));
  }

  std::wstring Append(const std::wstring& path) {
    const auto size = static_cast<DWORD>(Between(1, 4096));
    HANDLE file = Open(path, FILE_APPEND_DATA, OPEN_EXISTING);
    Write(file, path, size);
    CloseHandle(file);
    return L"+" + std::to_wstring(size) + L" bytes";
  }

  // A new file of another size put in place by a rename, so no check sees it
  // half written; stamped in the past, or left at the time of writing.
  std::wstring Rewrite(const std::wstring& path, const Entry& before) {
    DWORD size;
    do size = static_cast<DWORD>(Between(0, 32768));
    while (size == before.size);
    const std::wstring staged = path + L".new";
    HANDLE file = Open(staged, GENERIC_WRITE, CREATE_ALWAYS);
    Write(file, staged, size);
    std::wstring what = std::to_wstring(size) + L" bytes";
    if (Below(2)) {
      const FILETIME stamp = PastInstant();
      if (!SetFileTime(file, &stamp, &stamp, &stamp)) {
        CloseHandle(file);
        Fail(L"cannot stamp " + staged);
      }
      what += L", stamped in the past";
    }
    CloseHandle(file);
    if (!MoveFileExW(staged.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      Fail(L"cannot move " + staged + L" onto " + path + L" (error " +
           std::to_wstring(GetLastError()) + L")");
    }
    return what;
  }

  std::wstring Truncate(const std::wstring& path, const Entry& before) {
    const ULONGLONG size = Between(0, before.size - 1);
    HANDLE file = Open(path, GENERIC_WRITE, OPEN_EXISTING);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) Fail(L"cannot truncate " + path + L" (error " + std::to_wstring(error) + L")");
    return L"to " + std::to_wstring(size) + L" bytes";
  }

  // Past, now, or only the milliseconds of the same second (which no check
  // may report).
  std::wstring SetLastWrite(const std::wstring& path, const Entry& before) {
    FILETIME stamp;
    std::wstring what;
    switch (Below(3)) {
      case 0:
        stamp = PastInstant();
        what = L"past";
        break;
      case 1:
        GetSystemTimeAsFileTime(&stamp);
        what = L"now";
        break;
      default: {
        const ULONGLONG second = Ticks(before.lastWrite) / kTicksPerSecond * kTicksPerSecond;
        ULONGLONG ticks;
        do ticks = second + Between(0, 999) * 10'000;
        while (ticks == Ticks(before.lastWrite));
        stamp = FromTicks(ticks);
        what = L"same second";
      }
    }
    HANDLE file = Open(path, FILE_WRITE_ATTRIBUTES, OPEN_EXISTING);
    const bool ok = SetFileTime(file, nullptr, nullptr, &stamp);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) Fail(L"cannot set the time of " + path + L" (error " + std::to_wstring(error) + L")");
    return what;
  }

  static std::wstring ToggleReadOnly(const std::wstring& path) {
    const DWORD now = GetFileAttributesW(path.c_str());
    if (now == INVALID_FILE_ATTRIBUTES) Fail(L"cannot read the attributes of " + path);
    DWORD next = now ^ FILE_ATTRIBUTE_READONLY;
    if (next == 0) next = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileAttributesW(path.c_str(), next)) {
      Fail(L"cannot set the attributes of " + path + L" (error " + std::to_wstring(GetLastError()) +
           L")");
    }
    return (next & FILE_ATTRIBUTE_READONLY) ? L"set" : L"cleared";
  }

  std::mt19937 random_;
};

// ---- what Vardigo shows ----

struct Memory {
  SIZE_T workingSet = 0;
  SIZE_T peak = 0;
};

// Under Wine these are VmRSS and VmHWM of the process, from /proc.
Memory MemoryOf(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process)
    Fail(L"cannot open Vardigo's process (error " + std::to_wstring(GetLastError()) + L")");
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  const bool ok = GetProcessMemoryInfo(process, &counters, sizeof counters);
  CloseHandle(process);
  if (!ok) Fail(L"cannot read Vardigo's memory figures");
  return {counters.WorkingSetSize, counters.PeakWorkingSetSize};
}

std::wstring Kib(SIZE_T bytes) { return std::to_wstring(bytes / 1024) + L" KiB"; }

std::wstring Describe(const Memory& m) {
  return L"VmRSS " + Kib(m.workingSet) + L", VmHWM " + Kib(m.peak);
}

// Bounded by time alone, as the e2e driver's sends are.
LRESULT Query(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wp, lp, SMTO_NORMAL, 5000, &result)) {
    Fail(L"the event list did not answer within 5 s");
  }
  return static_cast<LRESULT>(result);
}

// The event list only grows while the soak runs, so lines already read need
// not be read again.
std::vector<std::wstring> LinesFrom(const Vardigo& app, std::size_t from) {
  std::vector<std::wstring> lines;
  HWND events = app.Events();
  if (!events) return lines;
  HWND list = GetDlgItem(events, form2::List);
  if (!list) Fail(L"the event list window has no list");
  const auto count = static_cast<std::size_t>(Query(list, LB_GETCOUNT, 0, 0));
  for (std::size_t i = from; i < count; ++i) {
    const auto length = Query(list, LB_GETTEXTLEN, i, 0);
    if (length < 0) break;
    std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
    Query(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<std::size_t>(length));
    lines.push_back(line);
  }
  return lines;
}

Box ReadBox(HWND window) {
  HWND text = GetDlgItem(window, 0xFFFF);
  return {window, TextOf(window), text ? TextOf(text) : L"(no text)"};
}

std::wstring Joined(const std::vector<std::wstring>& texts) {
  std::wstring all;
  for (const auto& t : texts) all += (all.empty() ? L"'" : L", '") + t + L"'";
  return all.empty() ? L"none" : all;
}

// ---- the soak ----

struct Tally {
  int changes = 0;
  int byKind[kKinds] = {};
  int expected = 0;
  int boxes = 0;
  int listLines = 0;
  int lost = 0;
  int late = 0;
  int duplicated = 0;
  int unexpected = 0;
  int listMismatches = 0;
  int outOfOrder = 0;
  // Each alert's wait: from its change, or from the answer to the box before.
  std::vector<double> waitsMs;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

class Soak {
 public:
  Soak(const Settings& settings, unsigned seed, std::FILE* log)
      : settings_(settings), changer_(seed), log_(log) {
    program_ = {files_.Program(), L"Ad-aware.exe", &text::kProgram};
    reference_ = {files_.Reference(), L"reflist.sig", &text::kReference};
  }

  void Begin() {
    app_.Choose(files_.Program());
    app_.WaitForText(form1::Location, files_.Folder());
    app_.SetText(form1::scaninterval, std::to_wstring(settings_.interval));
    app_.Click(form1::Command2);
    app_.WaitForText(form1::Command2, text::kStop);
    // The baselines were taken at the choice: the first tick, one period
    // after Start, raises nothing while nothing changes.
    app_.ExpectNoBoxFor(Ms(settings_.interval * 1000 + 1500));

    // A probe proves the baselines are there: both its boxes come, and once
    // the list is cleared the counting starts from nothing.
    Tally probe;
    for (int i = 0; i < 2; ++i) {
      const Entry before = ReadEntry(program_.path);
      SetReadOnly(program_.path, !before.Has(FILE_ATTRIBUTE_READONLY));
      RunSlot(probe, program_, L"probe: read-only toggled", before, 0ms);
    }
    if (probe.expected < 2 || probe.lost || probe.duplicated || probe.unexpected ||
        probe.listMismatches) {
      Fail(L"the probe's read-only alerts did not come as expected: no baselines?");
    }
    app_.Click(form1::Command3);
    WaitUntil([&] { return IsVisible(app_.Events()); }, kWindowWait,
              L"the event list did not show");
    app_.ClickEvents(form2::Command2);
    app_.WaitForEventLines({});
    listed_ = 0;
    answered_.clear();
    start_ = MemoryOf(app_.Pid());
    Print(L"baselines proven by the probe; counting from here; Vardigo's memory " +
          Describe(start_));
  }

  void Run(Ms length) {
    begun_ = Clock::now();
    auto nextReport = begun_ + 60s;
    while (Clock::now() - begun_ < length) {
      Watched& file = changer_.Below(2) ? reference_ : program_;
      const Entry before = ReadEntry(file.path);
      Kind kind;
      const std::wstring what = changer_.Change(file, before, kind);
      ++tally_.changes;
      ++tally_.byKind[static_cast<int>(kind)];
      const Ms slot{changer_.Between(2000, 5000)};
      RunSlot(tally_, file, std::wstring(kKindNames[static_cast<int>(kind)]) + L" " + what, before,
              slot);
      if (Clock::now() >= nextReport) {
        nextReport += 60s;
        Print(Elapsed(begun_) + L" " + std::to_wstring(tally_.changes) + L" changes, " +
              std::to_wstring(tally_.expected) + L" alerts expected, " +
              std::to_wstring(tally_.boxes) + L" boxes, " + std::to_wstring(tally_.lost) +
              L" lost, " + std::to_wstring(tally_.late) + L" late, " +
              std::to_wstring(tally_.duplicated + tally_.unexpected) + L" doubled or unexpected; " +
              Describe(MemoryOf(app_.Pid())));
      }
    }
  }

  // Stops checking and sets the event list against every box answered.
  void End() {
    end_ = MemoryOf(app_.Pid());
    app_.Click(form1::Command2);
    app_.WaitForText(form1::Command2, text::kStart);
    const auto lines = app_.EventLines();
    tally_.listLines = static_cast<int>(lines.size());
    if (lines != answered_) {
      Print(L"PROBLEM: the event list (" + std::to_wstring(lines.size()) +
            L" lines) does not read as the boxes answered (" + std::to_wstring(answered_.size()) +
            L"), in order");
      ++tally_.listMismatches;
    }
  }

  const Tally& Figures() const { return tally_; }
  const Memory& StartMemory() const { return start_; }
  const Memory& EndMemory() const { return end_; }

 private:
  void Print(const std::wstring& line) {
    const std::string text = Utf8(line);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    if (log_) {
      std::fprintf(log_, "%s\n", text.c_str());
      std::fflush(log_);
    }
  }
  void Log(const std::wstring& line) {
    if (!log_) return;
    std::fprintf(log_, "%s\n", Utf8(line).c_str());
    std::fflush(log_);
  }

  static std::wstring Elapsed(Clock::time_point since) {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - since).count();
    const long long seconds = s % 60;
    return std::to_wstring(s / 60) + (seconds < 10 ? L":0" : L":") + std::to_wstring(seconds);
  }

  // One change's slot: answers every box as it comes, matches it against the
  // alerts the change must raise, and lasts until all of them came and a
  // quiet spell followed, and at least `slot`; or until they are overdue.
  void RunSlot(Tally& tally, const Watched& file, const std::wstring& what, const Entry& before,
               Ms slot) {
    const auto begun = Clock::now();
    const Entry after = ReadEntry(file.path);
    const auto expected = ExpectedAlerts(*file.texts, before, after);
    tally.expected += static_cast<int>(expected.size());

    std::multiset<std::wstring> pending(expected.begin(), expected.end());
    std::vector<std::wstring> seen, thisSlot, problems;
    auto lastExpected = begun;
    auto waitFrom = begun;  // the change, then each answer
    for (;;) {
      if (app_.Exited(0ms)) Fail(L"Vardigo has ended");
      const auto boxes = app_.Boxes();
      if (!boxes.empty()) {
        const double waited =
            std::chrono::duration<double, std::milli>(Clock::now() - waitFrom).count();
        const Box box = ReadBox(boxes.front());
        app_.Answer(box);
        waitFrom = Clock::now();
        ++tally.boxes;
        thisSlot.push_back(box.text);
        answered_.push_back(box.text);
        const auto match = pending.find(box.text);
        if (box.title == text::kAttackTitle && match != pending.end()) {
          pending.erase(match);
          seen.push_back(box.text);
          lastExpected = Clock::now();
          tally.waitsMs.push_back(waited);
          if (waited > static_cast<double>(settings_.dueWithin().count())) {
            ++tally.late;
            problems.push_back(L"LATE '" + box.text + L"' after " +
                               std::to_wstring(static_cast<long long>(waited)) + L" ms");
          }
        } else if (box.title == text::kAttackTitle &&
                   std::find(expected.begin(), expected.end(), box.text) != expected.end()) {
          ++tally.duplicated;
          problems.push_back(L"DOUBLED '" + box.text + L"'");
        } else {
          ++tally.unexpected;
          problems.push_back(L"UNEXPECTED '" + box.title + L"': '" + box.text + L"'");
        }
        continue;
      }
      const auto now = Clock::now();
      if (pending.empty()) {
        if (now >= begun + slot && now >= lastExpected + kQuietAfter) break;
      } else if (now >= begun + settings_.lostAfter()) {
        for (const auto& text : pending) problems.push_back(L"LOST '" + text + L"'");
        tally.lost += static_cast<int>(pending.size());
        break;
      }
      Sleep(20);
    }
    if (pending.empty() && seen != expected) {
      ++tally.outOfOrder;
      problems.push_back(L"OUT OF ORDER: " + Joined(seen));
    }

    // Each answered box must have become the next line of the list.
    std::vector<std::wstring> lines;
    const auto deadline = Clock::now() + 3s;
    while ((lines = LinesFrom(app_, listed_)).size() < thisSlot.size() && Clock::now() < deadline) {
      Sleep(20);
    }
    listed_ += lines.size();
    if (lines != thisSlot) {
      ++tally.listMismatches;
      problems.push_back(L"LIST got " + Joined(lines) + L" for boxes " + Joined(thisSlot));
    }

    const std::wstring line = Elapsed(begun_) + L" #" + std::to_wstring(tally.changes) + L" " +
                              file.name + L" " + what + L": expected " + Joined(expected) + L"; " +
                              std::to_wstring(thisSlot.size()) + L" box(es)";
    if (problems.empty()) {
      Log(line);
    } else {
      std::wstring all = line;
      for (const auto& p : problems) all += L"\n  " + p;
      Print(all);
    }
  }

  Settings settings_;
  FixtureFolder files_{1000, 200};
  Vardigo app_;
  Watched program_, reference_;
  Changer changer_;
  std::FILE* log_;
  Tally tally_;
  std::vector<std::wstring> answered_;
  std::size_t listed_ = 0;
  Memory start_, end_;
  Clock::time_point begun_ = Clock::now();
};

int Usage() {
  std::fprintf(stderr,
               "usage: vardigo_soak.exe --minutes M [--interval N] [--timer-only] [--seed S] "
               "[--log FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 0;
  Settings settings;
  unsigned seed = static_cast<unsigned>(GetTickCount());
  const char* logPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--minutes") && hasValue) {
      minutes = std::atof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--interval") && hasValue) {
      settings.interval = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--timer-only")) {
      settings.timerOnly = true;
    } else if (!std::strcmp(argv[i], "--seed") && hasValue) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (!std::strcmp(argv[i], "--log") && hasValue) {
      logPath = argv[++i];
    } else {
      return Usage();
    }
  }
  // Above 32 s the period overflows and Vardigo's timer never ticks.
  if (minutes <= 0 || settings.interval < 1 || settings.interval > 32) return Usage();

  std::FILE* log = logPath ? std::fopen(logPath, "w") : nullptr;
  std::printf("soak: %g min at a %d s interval, alerts due within %lld ms, seed %u\n", minutes,
              settings.interval, static_cast<long long>(settings.dueWithin().count()), seed);
  std::fflush(stdout);
  try {
    Soak soak(settings, seed, log);
    soak.Begin();
    soak.Run(Ms(static_cast<long long>(minutes * 60'000)));
    soak.End();

    const Tally& t = soak.Figures();
    std::printf("changes made:      %d (", t.changes);
    for (int k = 0; k < kKinds; ++k) {
      std::printf("%s%s %d", k ? ", " : "", Utf8(kKindNames[k]).c_str(), t.byKind[k]);
    }
    std::printf(")\n");
    std::printf("alerts expected:   %d\n", t.expected);
    std::printf("boxes seen:        %d\n", t.boxes);
    std::printf("event-list lines:  %d\n", t.listLines);
    std::printf("lost:              %d\n", t.lost);
    std::printf("late:              %d\n", t.late);
    std::printf("alert waits, ms:   median %.0f, 99th percentile %.0f, max %.0f\n",
                Percentile(t.waitsMs, 0.5), Percentile(t.waitsMs, 0.99),
                Percentile(t.waitsMs, 1.0));
    std::printf("duplicated:        %d\n", t.duplicated);
    std::printf("unexpected:        %d\n", t.unexpected);
    std::printf("list mismatches:   %d\n", t.listMismatches);
    std::printf("out of order:      %d\n", t.outOfOrder);
    std::printf("memory at start:   %s\n", Utf8(Describe(soak.StartMemory())).c_str());
    std::printf("memory at end:     %s\n", Utf8(Describe(soak.EndMemory())).c_str());
    std::fflush(stdout);
    if (log) std::fclose(log);
    return t.lost || t.late || t.duplicated || t.unexpected || t.listMismatches || t.outOfOrder ? 1
                                                                                                : 0;
  } catch (const std::exception& e) {
    std::printf("soak stopped: %s\n", e.what());
    std::fflush(stdout);
    if (log) std::fclose(log);
    return 2;
  }
}

// The user-space instructions of one steady tick, counted by callgrind under
// Wine (scripts/bench.sh with BENCH_INSTRUCTIONS): Vardigo's own tick, built
// on the parts app/main.cpp builds it on (only the chooser is a stand-in that
// answers OK), beside the reference's tick (its two lookups
// and compares, bench/look_changed.h), in one process on the same two files.
// Unlike the CPU rows, a count does not move with the machine's load; it
// leaves out the kernel, which both ticks spend alike (the same syscalls).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/win32_parts.h"
#include "look_changed.h"
#include "platform/win32/text.h"
#include "ui/layout.h"
#include "ui/program.h"
#include "valgrind/callgrind.h"
#include "win32/answering_chooser.h"

namespace {

using namespace vardigo;

std::wstring MakeFixture() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"vardigo-ticks-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const wchar_t* name : {L"Ad-aware.exe", L"reflist.sig"}) {
    HANDLE h = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(h, "vardigo", 7, &written, nullptr);
    CloseHandle(h);
  }
  return folder;
}

void RemoveFixture(const std::wstring& folder) {
  for (const wchar_t* name : {L"Ad-aware.exe", L"reflist.sig"})
    DeleteFileW((folder + name).c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

int wmain() {
  const wchar_t* count = _wgetenv(L"BENCH_INSTRUCTIONS");
  const int ticks = count && _wtoi(count) > 0 ? _wtoi(count) : 50;
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const std::wstring folder = MakeFixture();

  app::Win32Parts parts(GetModuleHandleW(nullptr));
  test::AnsweringChooser dialog(win32::Narrow(folder + L"Ad-aware.exe"));
  ui::Program program(test::WithChooser(parts, dialog));
  program.Start();
  parts.mainWindow.SetText(ui::form1::scaninterval, "1");
  program.form1.OnClick(ui::form1::Command2);

  // Each counted after three ticks of its own, so neither pays for a first time.
  for (int i = 0; i < 3; ++i) program.Timer1.TimerFired();
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < ticks; ++i) program.Timer1.TimerFired();
  CALLGRIND_DUMP_STATS_AT("vardigo");

  const std::wstring paths[2] = {folder + L"Ad-aware.exe", folder + L"reflist.sig"};
  bench::Entry both[2];
  const auto tick = [&] {
    return bench::LookChanged(paths[0].c_str(), both[0]) |
           bench::LookChanged(paths[1].c_str(), both[1]);
  };
  bool changed = false;
  for (int i = 0; i < 3; ++i) changed |= tick();
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < ticks; ++i) changed |= tick();
  CALLGRIND_DUMP_STATS_AT("reference");
  CALLGRIND_STOP_INSTRUMENTATION;

  RemoveFixture(folder);
  std::printf("ticks\t%d\nchanged\t%d\n", ticks, changed ? 1 : 0);
  std::fflush(stdout);
  ExitProcess(0);
}

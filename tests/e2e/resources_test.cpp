// Vardigo.exe over a long run at 1 s, seen from outside as Windows counts
// what a process holds: what it holds late is what it held early.
//
// Wine answers 0 for a process's handle count (GetProcessHandleCount) and
// for its GDI and USER objects (GetGuiResources). So the kernel handles are
// also counted in the system's handle table, and the windows of the process
// one by one; GDI and USER objects are held only where Windows counts them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

struct Held {
  DWORD handles = 0;       // Windows' count
  DWORD tableHandles = 0;  // the process's entries in the system's handle table
  DWORD gdi = 0;
  DWORD user = 0;
  DWORD windows = 0;  // top-level and child
  bool operator==(const Held&) const = default;
};

[[maybe_unused]] void PrintTo(const Held& held, std::ostream* out) {
  *out << "{" << held.handles << " handles, " << held.tableHandles << " in the handle table, "
       << held.gdi << " GDI, " << held.user << " USER, " << held.windows << " windows}";
}

// NtQuerySystemInformation's SystemHandleInformation, as the 32-bit ntdll
// gives it.
constexpr int kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
struct HandleEntry {
  ULONG ownerPid;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ACCESS_MASK access;
};
struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};
using QuerySystemInformationFn = LONG(WINAPI*)(int, void*, ULONG, ULONG*);

// 0 where the table cannot be read.
DWORD TableHandlesOf(DWORD pid) {
  const auto query = reinterpret_cast<QuerySystemInformationFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) Fail(L"no NtQuerySystemInformation in ntdll");
  std::vector<BYTE> buffer(1 << 16);
  LONG status = kInfoLengthMismatch;
  while (status == kInfoLengthMismatch && buffer.size() <= (1u << 28)) {
    ULONG needed = 0;
    status =
        query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == kInfoLengthMismatch) buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return 0;  // a Windows that keeps it from us counts the handles itself
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  DWORD count = 0;
  for (ULONG i = 0; i < table->count; ++i) count += table->entries[i].ownerPid == pid;
  return count;
}

struct WindowCount {
  DWORD pid;
  DWORD count = 0;
};
BOOL CALLBACK CountChild(HWND, LPARAM state) {
  ++reinterpret_cast<WindowCount*>(state)->count;
  return TRUE;
}
BOOL CALLBACK CountTopLevel(HWND window, LPARAM state) {
  auto& counted = *reinterpret_cast<WindowCount*>(state);
  if (PidOf(window) != counted.pid) return TRUE;
  ++counted.count;
  EnumChildWindows(window, &CountChild, state);
  return TRUE;
}

Held HeldBy(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (!process) Fail(L"cannot open Vardigo's process: error " + std::to_wstring(GetLastError()));
  Held held;
  const BOOL counted = GetProcessHandleCount(process, &held.handles);
  const DWORD error = GetLastError();
  held.gdi = GetGuiResources(process, GR_GDIOBJECTS);
  held.user = GetGuiResources(process, GR_USEROBJECTS);
  CloseHandle(process);
  if (!counted) Fail(L"no handle count for Vardigo: error " + std::to_wstring(error));
  held.tableHandles = TableHandlesOf(pid);
  WindowCount windows{pid};
  EnumWindows(&CountTopLevel, reinterpret_cast<LPARAM>(&windows));
  held.windows = windows.count;
  return held;
}

// Each round an alert, answered; a folder made and removed beside the
// install, so the watch on the install's parent fires and the install's own
// is opened again; then two ticks and more of quiet. A reading once the first
// round has made whatever the program keeps, and one at the end.
TEST(LongRun, AtOneSecondVardigoHoldsNoMoreHandlesGdiOrUserObjectsLateThanEarly) {
  constexpr int kRounds = 10;
  constexpr Ms kTicks = 2200ms;  // two ticks at 1 s, whatever their phase
  FixtureFolder files(1000, 200);
  const std::wstring sibling = files.Folder().substr(0, files.Folder().size() - 1) + L"-beside";
  Vardigo app;
  app.Choose(files.Program());
  app.WaitForText(form1::Location, files.Folder());
  app.SetText(form1::scaninterval, L"1");
  app.Click(form1::Command2);
  app.WaitForText(form1::Command2, text::kStop);

  Held early;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const bool readOnly = round % 2 == 1;
    SetReadOnly(files.Program(), readOnly);
    EXPECT_EQ(app.AnswerBox(text::kAttackTitle),
              readOnly ? text::kProgram.readOnlyAdded : text::kProgram.readOnlyRemoved);
    WaitUntil([&] { return app.EventLines().size() == static_cast<std::size_t>(round); },
              kWindowWait, L"the alert's line in the event list");
    ASSERT_TRUE(CreateDirectoryW(sibling.c_str(), nullptr)) << GetLastError();
    ASSERT_TRUE(RemoveDirectoryW(sibling.c_str())) << GetLastError();
    app.ExpectNoBoxFor(kTicks);
    app.Sync();
    if (round == 1) {
      early = HeldBy(app.Pid());
      ASSERT_GT(early.handles + early.tableHandles, 0u) << "neither count sees a handle";
      ASSERT_GT(early.windows, 0u);
    }
  }
  EXPECT_EQ(HeldBy(app.Pid()), early);
}

}  // namespace
}  // namespace e2e

// The folder's change notification on the real kernel32, against real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/folder_watch.h"
#include "platform/win32/text.h"

namespace {

using namespace vardigo;

struct Recorder : platform::TickEvents {
  void TimerFired() override {}
  void SettleElapsed() override {}
  void FolderChanged() override { ++changed; }
  void FolderLost() override { ++lost; }
  int changed = 0;
  int lost = 0;
};

// The watched folder is <temp>\vardigo-watch-<test>-<pid>\Programs\AW\, so
// both it and a parent can be renamed.
class FolderWatch : public testing::Test {
 public:  // the cases' steps take the fixture
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    top_ = std::wstring(temp) + L"vardigo-watch-" + win32::Widen(info->name()) + L"-" +
           std::to_wstring(GetCurrentProcessId());
    parent_ = top_ + L"\\Programs";
    dir_ = parent_ + L"\\AW";
    for (const std::wstring& d : {top_, parent_, dir_}) {
      ASSERT_TRUE(CreateDirectoryW(d.c_str(), nullptr)) << GetLastError();
    }
    Write(L"Ad-aware.exe", "program");
    watch_.SetEvents(&events_);
  }
  void TearDown() override {
    watch_.Release();
    RunLinux(L"/bin/rm -rf '" + UnixName(top_) + L"'");
  }
  static std::wstring UnixName(const std::wstring& path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return path;
    char* unix = convert(path.c_str());
    std::wstring name = win32::Widen(unix ? unix : "");
    HeapFree(GetProcessHeap(), 0, unix);
    return name;
  }
  static void RunLinux(std::wstring command) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring line = L"/bin/sh -c \"" + command + L"\"";
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
      return;
    }
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  std::wstring Path(const wchar_t* name) const { return dir_ + L"\\" + name; }
  std::string Folder() const { return win32::Narrow(dir_ + L"\\"); }
  void Write(const wchar_t* name, const char* text) { WriteAt(Path(name), text); }
  static void WriteAt(const std::wstring& path, const char* text) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    WriteFile(h, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    CloseHandle(h);
  }
  static void Move(const std::wstring& from, const std::wstring& to) {
    ASSERT_TRUE(MoveFileW(from.c_str(), to.c_str())) << GetLastError();
  }
  // What the message loop does, until the first report or `ms` without one.
  bool Report(DWORD ms = 5000) {
    const auto handles = watch_.WaitIds();
    if (handles.empty()) return false;
    const DWORD count = static_cast<DWORD>(handles.size());
    const DWORD woke = WaitForMultipleObjects(count, handles.data(), FALSE, ms);
    if (woke == WAIT_TIMEOUT) return false;
    watch_.Signalled();
    return true;
  }
  // Lets the notifications of earlier steps arrive, then forgets them.
  void Drain() {
    watch_.Listen(true);
    while (Report(300)) {
    }
    events_ = {};
  }
  // Waits for one report of a change, then lets the rest of it arrive.
  bool ReportedChange() {
    const bool reported = Report() && events_.changed > 0;
    Drain();
    return reported;
  }

  std::wstring top_, parent_, dir_;
  Recorder events_;
  win32::Win32Notifications notifications_;
  platform::PathWatch watch_{notifications_};
};

TEST_F(FolderWatch, EveryKindOfChangeACheckComparesIsReported) {
  struct Case {
    const char* name;
    void (*change)(FolderWatch&);
  } cases[] = {
      {"rewritten", [](FolderWatch& t) { t.Write(L"Ad-aware.exe", "a longer program"); }},
      {"read-only set",
       [](FolderWatch& t) {
         SetFileAttributesW(t.Path(L"Ad-aware.exe").c_str(), FILE_ATTRIBUTE_READONLY);
       }},
      {"read-only cleared",
       [](FolderWatch& t) {
         SetFileAttributesW(t.Path(L"Ad-aware.exe").c_str(), FILE_ATTRIBUTE_NORMAL);
       }},
      {"last write moved",
       [](FolderWatch& t) {
         HANDLE h = CreateFileW(t.Path(L"Ad-aware.exe").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
         FILETIME ft{0x12345678, 0x01C00000};
         SetFileTime(h, nullptr, nullptr, &ft);
         CloseHandle(h);
       }},
      {"created", [](FolderWatch& t) { t.Write(L"reflist.sig", "sig"); }},
      {"deleted", [](FolderWatch& t) { DeleteFileW(t.Path(L"reflist.sig").c_str()); }},
      {"renamed away",
       [](FolderWatch& t) {
         MoveFileW(t.Path(L"Ad-aware.exe").c_str(), t.Path(L"renamed.exe").c_str());
       }},
      {"renamed back",
       [](FolderWatch& t) {
         MoveFileW(t.Path(L"renamed.exe").c_str(), t.Path(L"Ad-aware.exe").c_str());
       }},
  };
  ASSERT_TRUE(watch_.Watch(Folder()));
  for (const auto& c : cases) {
    Drain();
    c.change(*this);
    EXPECT_TRUE(Report()) << c.name;
    EXPECT_EQ(events_.changed, 1) << c.name;
    EXPECT_EQ(events_.lost, 0) << c.name;
  }
}

TEST_F(FolderWatch, NothingIsWaitedOnWhileNobodyListensAndTheChangeIsKept) {
  ASSERT_TRUE(watch_.Watch(Folder()));
  EXPECT_TRUE(watch_.WaitIds().empty());
  Drain();
  watch_.Listen(false);
  EXPECT_TRUE(watch_.WaitIds().empty());

  Write(L"Ad-aware.exe", "changed while a box waits");
  platform::FolderChange seen = platform::FolderChange::None;
  for (int i = 0; i < 100 && seen == platform::FolderChange::None; ++i) {
    Sleep(50);
    seen = watch_.TakeChange();
  }
  EXPECT_EQ(seen, platform::FolderChange::Changed);
  // One change may come as several notifications, and under load they come
  // apart: each look takes what has come, so looks soon find nothing.
  for (int i = 0; i < 100 && seen != platform::FolderChange::None; ++i) {
    Sleep(50);
    seen = watch_.TakeChange();
  }
  EXPECT_EQ(seen, platform::FolderChange::None) << "a look did not take the change";
  EXPECT_EQ(events_.changed, 0) << "a look is no report";
}

// One handle for the folder and one for each ancestor up to the drive's
// root, each closed on Release.
TEST_F(FolderWatch, OneHandlePerAncestorAllClosedOnRelease) {
  ASSERT_TRUE(watch_.Watch(Folder()));
  const std::size_t levels = 1 + platform::AncestorsOf(Folder()).size();
  EXPECT_EQ(watch_.Held(), levels);
  watch_.Listen(true);
  const auto ids = watch_.WaitIds();
  const std::vector<HANDLE> handles(ids.begin(), ids.end());
  EXPECT_EQ(handles.size(), levels);
  watch_.Release();
  EXPECT_EQ(watch_.Held(), 0u);
  for (HANDLE h : handles) EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED) << "still open";
}

// A folder not there yet is watched through its parents, and its own changes
// are reported once it comes; a drive that cannot notify at all is refused.
TEST_F(FolderWatch, AMissingFolderIsWatchedThroughItsParentsAndANoDriveIsRefused) {
  const std::wstring later = parent_ + L"\\Later";
  ASSERT_TRUE(watch_.Watch(win32::Narrow(later + L"\\")));
  Drain();
  ASSERT_TRUE(CreateDirectoryW(later.c_str(), nullptr)) << GetLastError();
  EXPECT_TRUE(ReportedChange()) << "the folder came";
  WriteAt(later + L"\\Ad-aware.exe", "program");
  EXPECT_TRUE(ReportedChange()) << "a change inside the folder that came";

  EXPECT_FALSE(watch_.Watch("Q:\\no such drive\\"));
  EXPECT_EQ(watch_.Held(), 0u);
  EXPECT_EQ(watch_.TakeChange(), platform::FolderChange::None);
  watch_.Listen(true);
  EXPECT_TRUE(watch_.WaitIds().empty());
}

TEST_F(FolderWatch, AFolderRemovedUnderTheWatchIsReported) {
  ASSERT_TRUE(watch_.Watch(Folder()));
  Drain();
  DeleteFileW(Path(L"Ad-aware.exe").c_str());
  ASSERT_TRUE(RemoveDirectoryW(dir_.c_str())) << GetLastError();
  EXPECT_TRUE(Report());
  EXPECT_EQ(events_.changed + events_.lost, 1);
}

// Renamed away and back, the folder or a parent: each step is reported, and
// afterwards a change in the folder the path names is reported again.
TEST_F(FolderWatch, ARenameOfTheFolderOrOfAParentIsReported) {
  struct Case {
    const char* name;
    std::wstring from, to;
  } cases[] = {
      {"the folder", dir_, dir_ + L".old"},
      {"its parent", parent_, parent_ + L".old"},
      {"the parent above", top_, top_ + L".old"},
  };
  ASSERT_TRUE(watch_.Watch(Folder()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Drain();
    Move(c.from, c.to);
    EXPECT_TRUE(ReportedChange()) << "renamed away";
    Move(c.to, c.from);
    EXPECT_TRUE(ReportedChange()) << "renamed back";
    Write(L"Ad-aware.exe", c.name);
    EXPECT_TRUE(ReportedChange()) << "a change in the folder afterwards";
  }
}

// The folder swapped for another: the swap is reported, and from then on the
// folder the path names is watched, not the one that was moved away.
TEST_F(FolderWatch, ASwappedInFolderIsWatched) {
  const std::wstring other = parent_ + L"\\Other";
  ASSERT_TRUE(CreateDirectoryW(other.c_str(), nullptr)) << GetLastError();
  WriteAt(other + L"\\Ad-aware.exe", "another program");
  ASSERT_TRUE(watch_.Watch(Folder()));
  Drain();

  Move(dir_, dir_ + L".old");
  Move(other, dir_);
  EXPECT_TRUE(ReportedChange()) << "the swap";

  // On the folder's own handle: other tests make and remove folders in the
  // temporary folder above, which its ancestors' handles see.
  ASSERT_EQ(watch_.Held(), 1 + platform::AncestorsOf(Folder()).size());
  watch_.Listen(true);
  HANDLE folder = watch_.WaitIds().front();
  WriteAt(dir_ + L".old\\Ad-aware.exe", "the moved folder changes");
  EXPECT_EQ(WaitForSingleObject(folder, 1000), WAIT_TIMEOUT)
      << "the folder moved away is no longer watched";
  Write(L"Ad-aware.exe", "the swapped-in folder changes");
  EXPECT_EQ(WaitForSingleObject(folder, 5000), WAIT_OBJECT_0) << "the swapped-in folder is";
}

// Deeper than one wait holds: the nearest ancestors share one handle that
// sees names change anywhere beneath it, so a rename at any depth is still
// reported. Wine's notification beneath a folder sees only the folder's own
// entries, so here the shared handle is shown for the level right under it;
// Windows reports the whole subtree.
TEST_F(FolderWatch, APathDeeperThanOneWaitHoldsIsWatchedAtEveryLevel) {
  std::wstring deep = dir_;
  for (int i = 0; i < 70; ++i) {
    deep += L"\\d";
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << i << ": " << GetLastError();
  }
  const std::string folder = win32::Narrow(deep + L"\\");
  ASSERT_TRUE(watch_.Watch(folder));
  EXPECT_EQ(watch_.Held(), platform::PathWatch::kMaxNotifications);
  const auto levels = platform::LevelsFor(folder, platform::PathWatch::kMaxNotifications);
  ASSERT_EQ(levels[1].scope, platform::Notifications::Scope::NamesBelow);
  const std::wstring shared = win32::Widen(levels[1].path);
  const std::wstring underShared = shared + L"d";  // the next level down the path
  ASSERT_EQ(deep.rfind(underShared, 0), 0u);
  for (const std::wstring& moved : {underShared, dir_}) {
    SCOPED_TRACE(moved == dir_ ? "a level watched on its own" : "the level under the shared one");
    Drain();
    Move(moved, moved + L"x");
    EXPECT_TRUE(ReportedChange()) << "renamed away";
    Move(moved + L"x", moved);
    EXPECT_TRUE(ReportedChange()) << "renamed back";
  }
  WriteAt(deep + L"\\Ad-aware.exe", "program");
  EXPECT_TRUE(ReportedChange()) << "a change in the folder itself";
}

}  // namespace

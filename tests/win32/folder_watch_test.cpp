// The folder's change notification on the real kernel32, against real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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

class FolderWatch : public testing::Test {
 public:  // the cases' steps take the fixture
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::wstring(temp) + L"vardigo-watch-" + win32::Widen(info->name()) + L"-" +
           std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr)) << GetLastError();
    Write(L"Ad-aware.exe", "program");
    watch_.SetEvents(&events_);
  }
  void TearDown() override {
    watch_.Release();
    for (const wchar_t* name : {L"Ad-aware.exe", L"reflist.sig", L"renamed.exe"}) {
      SetFileAttributesW(Path(name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(Path(name).c_str());
    }
    RemoveDirectoryW(dir_.c_str());
  }
  std::wstring Path(const wchar_t* name) const { return dir_ + L"\\" + name; }
  std::string Folder() const { return win32::Narrow(dir_ + L"\\"); }
  void Write(const wchar_t* name, const char* text) {
    HANDLE h = CreateFileW(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    WriteFile(h, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    CloseHandle(h);
  }
  // What the message loop does, until the first report or `ms` without one.
  bool Report(DWORD ms = 5000) {
    HANDLE h = watch_.WaitHandle();
    if (!h) return false;
    if (WaitForSingleObject(h, ms) != WAIT_OBJECT_0) return false;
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

  std::wstring dir_;
  Recorder events_;
  win32::Win32FolderWatch watch_;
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
  EXPECT_EQ(watch_.WaitHandle(), nullptr);
  Drain();
  watch_.Listen(false);
  EXPECT_EQ(watch_.WaitHandle(), nullptr);

  Write(L"Ad-aware.exe", "changed while a box waits");
  platform::FolderChange seen = platform::FolderChange::None;
  for (int i = 0; i < 100 && seen == platform::FolderChange::None; ++i) {
    Sleep(50);
    seen = watch_.TakeChange();
  }
  EXPECT_EQ(seen, platform::FolderChange::Changed);
  Sleep(300);
  EXPECT_EQ(watch_.TakeChange(), platform::FolderChange::None) << "taken once";
  EXPECT_EQ(events_.changed, 0) << "a look is no report";
}

TEST_F(FolderWatch, AMissingFolderIsRefusedAndWhyIsKept) {
  EXPECT_FALSE(watch_.Watch(win32::Narrow(dir_ + L"\\no such folder\\")));
  EXPECT_TRUE(watch_.Refusal() == ERROR_FILE_NOT_FOUND || watch_.Refusal() == ERROR_PATH_NOT_FOUND)
      << watch_.Refusal();
  ASSERT_TRUE(watch_.Watch(Folder()));
  EXPECT_EQ(watch_.Refusal(), 0u) << "a watch that works forgets the old reason";
  EXPECT_FALSE(watch_.Watch(win32::Narrow(dir_ + L"\\no such folder\\")));
  EXPECT_EQ(watch_.TakeChange(), platform::FolderChange::None);
  watch_.Listen(true);
  EXPECT_EQ(watch_.WaitHandle(), nullptr);
}

TEST_F(FolderWatch, AFolderRemovedUnderTheWatchIsReported) {
  ASSERT_TRUE(watch_.Watch(Folder()));
  Drain();
  DeleteFileW(Path(L"Ad-aware.exe").c_str());
  ASSERT_TRUE(RemoveDirectoryW(dir_.c_str())) << GetLastError();
  EXPECT_TRUE(Report());
  EXPECT_EQ(events_.changed + events_.lost, 1);
}

}  // namespace

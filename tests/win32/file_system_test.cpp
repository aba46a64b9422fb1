// The real kernel32 layer against real files. Under Wine a regular file
// always carries the archive bit, and the creation time is the earlier of the
// last-write and status-change times.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/file_check.h"
#include "engine/file_props.h"
#include "platform/failure.h"
#include "platform/win32/file_system.h"
#include "platform/win32/text.h"

namespace {

using namespace vardigo;

class RealFiles : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::wstring(temp) + L"vardigo-fs-" + win32::Widen(info->name()) + L"-" +
           std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr)) << GetLastError();
  }
  void TearDown() override {
    for (const auto& path : made_) {
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
    }
    RemoveDirectoryW(dir_.c_str());
  }
  std::wstring PathW(const std::wstring& name) { return dir_ + L"\\" + name; }
  std::string Path(const std::wstring& name) { return win32::Narrow(PathW(name)); }

  // A file of `size` bytes; past the first few it is a hole, so 4 GiB costs
  // no disk.
  std::string MakeFile(const std::wstring& name, long long size) {
    const std::wstring path = PathW(name);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    made_.push_back(path);
    DWORD ignored = 0;
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    EXPECT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(h)) << GetLastError();
    CloseHandle(h);
    return win32::Narrow(path);
  }

  win32::Win32FileSystem fs_;
  std::wstring dir_;
  std::vector<std::wstring> made_;
};

TEST_F(RealFiles, SizesPast4GiBAndPast2GiBRenderWhole) {
  struct {
    const wchar_t* name;
    long long size;
    const char* text;
  } cases[] = {
      {L"small", 1000, "1000 Bytes"},
      {L"three", 3000000000LL, "3000000000 Bytes"},
      {L"four", 4294967296LL, "4294967296 Bytes"},
      {L"fourplus", 4294967297LL, "4294967297 Bytes"},
  };
  for (const auto& c : cases) {
    const std::string path = MakeFile(c.name, c.size);
    EXPECT_EQ(engine::TakeSnapshot(fs_, path).SizeKey, c.text);
  }
}

TEST_F(RealFiles, ReadOnlyAndArchiveTagsFollowTheFile) {
  const std::string path = MakeFile(L"ro", 10);
  EXPECT_FALSE(engine::TakeSnapshot(fs_, path).ReadOnlyTag);
  EXPECT_TRUE(engine::TakeSnapshot(fs_, path).ArchiveTag);
  ASSERT_TRUE(SetFileAttributesW(win32::Widen(path).c_str(), FILE_ATTRIBUTE_READONLY));
  const auto s = engine::TakeSnapshot(fs_, path);
  EXPECT_TRUE(s.ReadOnlyTag);
  EXPECT_FALSE(s.CompressedTag);
}

TEST_F(RealFiles, MillisecondsDoNotChangeTheModifiedKey) {
  const std::string path = MakeFile(L"times", 10);
  HANDLE h = CreateFileW(win32::Widen(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SYSTEMTIME st{2004, 6, 0, 15, 10, 20, 30, 100};
  FILETIME early, late;
  SystemTimeToFileTime(&st, &early);
  st.wMilliseconds = 900;
  SystemTimeToFileTime(&st, &late);

  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &early));
  FlushFileBuffers(h);
  const std::string first = engine::TakeSnapshot(fs_, path).ModifiedKey;
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &late));
  const std::string second = engine::TakeSnapshot(fs_, path).ModifiedKey;
  CloseHandle(h);
  EXPECT_EQ(first, "15/6/2004 10:20:30");
  EXPECT_EQ(second, first);
}

TEST_F(RealFiles, PresenceCountsHiddenFilesAndDirectoriesButNotMissingOnes) {
  const std::string hidden = MakeFile(L"hidden.exe", 5);
  ASSERT_TRUE(SetFileAttributesW(win32::Widen(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(fs_.DirEntry(hidden, engine::kPresenceMask), "hidden.exe");

  const std::wstring dir = PathW(L"Ad-aware.exe");
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  made_.push_back(dir);
  const std::string dirPath = win32::Narrow(dir);
  EXPECT_EQ(fs_.DirEntry(dirPath, engine::kPresenceMask), "Ad-aware.exe");
  EXPECT_EQ(engine::TakeSnapshot(fs_, dirPath).SizeKey, "0 Bytes");

  const std::string missing = Path(L"missing.exe");
  EXPECT_EQ(fs_.DirEntry(missing, engine::kPresenceMask), "");
  EXPECT_EQ(fs_.DirEntry(Path(L"nofolder\\missing.exe"), engine::kPresenceMask), "");
  const auto zero = engine::TakeSnapshot(fs_, missing);
  EXPECT_EQ(zero.SizeKey, "0 Bytes");
  EXPECT_EQ(zero.ModifiedKey, "1/1/1601 0:0:0");
}

TEST_F(RealFiles, NameWithoutAnAnsiFormFailsRatherThanMatchingAnother) {
  // A stand-in '?' would be a wildcard matching "xAd.exe" below.
  MakeFile(L"xAd.exe", 5);
  const std::string path = MakeFile(
      L"\x4E2D"
      L"Ad.exe",
      7);
  EXPECT_FALSE(fs_.DirEntry(path, engine::kPresenceMask).empty());
  EXPECT_THROW(engine::TakeSnapshot(fs_, path), platform::Failure);
}

}  // namespace

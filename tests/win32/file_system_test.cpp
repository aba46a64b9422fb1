// The real kernel32 layer against real files. Under Wine a regular file
// always carries the archive bit, and the creation time is the earlier of the
// last-write and status-change times.
#include <windows.h>
#include <winioctl.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/snapshot.h"
#include "import_hook.h"
#include "platform/long_path.h"
#include "platform/win32/file_system.h"
#include "platform/win32/text.h"
#include "win32/permissions.h"

namespace {

using namespace vardigo;

class RealFiles : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Test name, process id and tick count together keep parallel or repeated runs out of each
    // other's folder.
    dir_ = std::wstring(temp) + L"vardigo-fs-" + win32::Widen(info->name()) + L"-" +
           std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr)) << GetLastError();
  }
  void TearDown() override {
    for (const auto& path : made_) {
      // A read-only file cannot be deleted, so the attributes are reset first. DeleteFileW fails
      // on a directory, which then goes to RemoveDirectoryW.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
    }
    // Comes last, because a directory must be empty to be removed. For the same reason made_ must
    // list what is inside a folder ahead of the folder.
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
    // Listed at once, so the file is cleaned up even if a later step fails.
    made_.push_back(path);
    DWORD ignored = 0;
    // The result is ignored: on a volume without sparse files the size still comes out right and
    // merely takes disk space.
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    // Moving the pointer writes nothing; SetEndOfFile then makes the pointer's position the file's
    // size.
    EXPECT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(h)) << GetLastError();
    CloseHandle(h);
    return win32::Narrow(path);
  }

  // A file whose full path has exactly `length` characters, named `name`, in
  // folders made below the test's own; `length` at most a few hundred. Made
  // through \\?\ whatever the length: a plain folder path stops short of
  // MAX_PATH.
  std::wstring MakeDeepFile(std::size_t length, const std::wstring& name,
                            const std::string& bytes) {
    const auto made = [&](const std::wstring& path) {
      made_.insert(made_.begin(), L"\\\\?\\" + path);
      return L"\\\\?\\" + path;
    };
    std::wstring deep = dir_ + L"\\" + std::to_wstring(length);
    const std::size_t least = deep.size() + 1 + name.size();
    if (length < least + 2 || !CreateDirectoryW(made(deep).c_str(), nullptr)) {
      ADD_FAILURE() << "no folder for a path of " << length << ": " << GetLastError();
      return {};
    }
    // Each folder a backslash and up to 40 characters, none empty.
    for (std::size_t left = length - least; left > 0;) {
      const std::size_t take = left <= 41 ? left : std::min<std::size_t>(41, left - 2);
      deep += L"\\" + std::wstring(take - 1, L'd');
      left -= take;
      if (!CreateDirectoryW(made(deep).c_str(), nullptr)) {
        ADD_FAILURE() << "cannot make a folder " << deep.size() << " long: " << GetLastError();
        return {};
      }
    }
    const std::wstring file = deep + L"\\" + name;
    HANDLE h = CreateFileW(made(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return file;
  }

  engine::FileSnapshot Snapshot(const std::string& path) {
    const platform::Entry entry = engine::GetFileProps(fs_, path);
    // Turns the test red but goes on, as an ASSERT cannot leave a function that returns a value.
    // The message carries the system's error text.
    EXPECT_EQ(entry.status, platform::EntryStatus::Found) << path << ": " << entry.error;
    return engine::SnapshotOf(entry.data);
  }
  platform::EntryStatus Status(const std::string& path) {
    return engine::GetFileProps(fs_, path).status;
  }

  win32::Win32FileSystem fs_;
  std::wstring dir_;
  std::vector<std::wstring> made_;
};

TEST_F(RealFiles, SizesPast4GiBAndPast2GiBRenderWhole) {
  // Each size breaks a different shortcut: 3000000000 is above 2147483647 and turns negative in a
  // signed 32-bit number, 4294967296 has a low half of 0, and 4294967297 has a low half of 1.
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
    EXPECT_EQ(Snapshot(path).SizeKey, c.text);
  }
}

TEST_F(RealFiles, ReadOnlyAndArchiveTagsFollowTheFile) {
  const std::string path = MakeFile(L"ro", 10);
  EXPECT_FALSE(Snapshot(path).ReadOnlyTag);
  EXPECT_TRUE(Snapshot(path).ArchiveTag);
  // This call replaces the whole set of attributes. The archive tag is not asked about afterwards,
  // since it then depends on the system the test runs on.
  ASSERT_TRUE(SetFileAttributesW(win32::Widen(path).c_str(), FILE_ATTRIBUTE_READONLY));
  const auto s = Snapshot(path);
  EXPECT_TRUE(s.ReadOnlyTag);
  EXPECT_FALSE(s.CompressedTag);
}

// The calendar fields come from Windows' own conversion, in UTC; the
// milliseconds are dropped there.
TEST_F(RealFiles, MillisecondsDoNotChangeTheModifiedKey) {
  const std::string path = MakeFile(L"times", 10);
  HANDLE h = CreateFileW(win32::Widen(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The 0 in third place is the day of the week, which the conversion to a file time ignores.
  SYSTEMTIME st{2004, 6, 0, 15, 10, 20, 30, 100};
  FILETIME early, late;
  SystemTimeToFileTime(&st, &early);
  // Close to the next second, so rounding instead of dropping would give :31.
  st.wMilliseconds = 900;
  SystemTimeToFileTime(&st, &late);

  // The null pointers leave the creation and access times as they are.
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &early));
  // The handle stays open for the second time, so the first is pushed out before the file is
  // looked up by its path.
  FlushFileBuffers(h);
  const platform::Entry entry = engine::GetFileProps(fs_, path);
  EXPECT_EQ(entry.data.lastWritten, (platform::UtcTime{2004, 6, 15, 10, 20, 30}));
  const std::string first = Snapshot(path).ModifiedKey;
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &late));
  const std::string second = Snapshot(path).ModifiedKey;
  CloseHandle(h);
  EXPECT_EQ(first, "15/6/2004 10:20:30");
  EXPECT_EQ(second, first);
}

TEST_F(RealFiles, PresenceCountsHiddenFilesAndDirectoriesButNotMissingOnes) {
  const std::string hidden = MakeFile(L"hidden.exe", 5);
  ASSERT_TRUE(SetFileAttributesW(win32::Widen(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(Status(hidden), platform::EntryStatus::Found);

  // A directory bearing a watched file's name counts as present, with size 0.
  const std::wstring dir = PathW(L"Ad-aware.exe");
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  made_.push_back(dir);
  EXPECT_EQ(Snapshot(win32::Narrow(dir)).SizeKey, "0 Bytes");

  const auto missing = engine::GetFileProps(fs_, Path(L"missing.exe"));
  EXPECT_EQ(missing.status, platform::EntryStatus::Missing);
  // A missing entry must carry an empty record, with nothing left from an earlier lookup.
  EXPECT_EQ(missing.data, platform::FileProps{});
  // Windows has a different error for a missing folder than for a missing file; both must come out
  // as Missing.
  EXPECT_EQ(Status(Path(L"nofolder\\missing.exe")), platform::EntryStatus::Missing);
}

TEST_F(RealFiles, NamesOutsideTheAnsiCodePageAreReadInFull) {
  // A stand-in '?' would be a wildcard matching "xAd.exe" as well.
  MakeFile(L"xAd.exe", 5);
  const wchar_t* names[] = {
      L"\x0410\x0434-aware.exe",  // Cyrillic
      L"\x4E2D\x6587.exe",        // CJK
      L"\xD83D\xDEE1.exe",        // an emoji, outside the BMP
  };
  // Sizes run 7, 8, 9, while the decoy has 5 bytes, so a lookup that matched the wrong file shows
  // in the size.
  long long size = 7;
  for (const wchar_t* name : names) {
    const std::string path = MakeFile(name, size);
    EXPECT_EQ(Snapshot(path).SizeKey, std::to_string(size) + " Bytes") << path;
    ++size;
  }
}

// Whatever the temporary folder is called, the path has exactly the length
// each case names, in folders of at most 40 characters: the edge of MAX_PATH
// and well past it.
TEST_F(RealFiles, PathsOfEveryLengthAroundMaxPathAreLookedUp) {
  for (const std::size_t length : {259u, 260u, 261u, 300u}) {
    SCOPED_TRACE(testing::Message() << length << " characters");
    const std::wstring file = MakeDeepFile(length, L"Ad-aware.exe", "12345");
    ASSERT_EQ(file.size(), length);
    EXPECT_EQ(Snapshot(win32::Narrow(file)).SizeKey, "5 Bytes");
    // A name as long that is not there: nothing, not a failure.
    std::wstring gone = file;
    gone.replace(gone.size() - 3, 3, L"sig");
    EXPECT_EQ(Status(win32::Narrow(gone)), platform::EntryStatus::Missing);
  }
}

// What every lookup and watch of the Win32 layer is handed: the long form
// exactly where the rule gives it (Wine would take a long plain path too).
TEST_F(RealFiles, TheWin32LayerHandsWindowsTheLongFormPastMaxPath) {
  for (const std::size_t length : {259u, 260u, 300u}) {
    const std::string drive = "C:\\" + std::string(length - 3, 'a');
    const std::string share = "\\\\srv\\share\\" + std::string(length - 12, 'a');
    for (const std::string& path : {drive, share}) {
      EXPECT_EQ(win32::SystemPath(path), win32::Widen(platform::LookupForm(path))) << length;
    }
    EXPECT_EQ(win32::SystemPath(drive).rfind(L"\\\\?\\", 0) == 0, length >= 260) << length;
  }
}

// The handles this process holds, as Windows lists every process's handles;
// GetProcessHandleCount would say the same, but under Wine it answers 0.
std::size_t HandlesOfThisProcess() {
  using Query = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  constexpr LONG kTooSmall = static_cast<LONG>(0xC0000004);  // STATUS_INFO_LENGTH_MISMATCH
  std::vector<unsigned char> buffer(1 << 16);
  LONG status;
  ULONG needed = 0;
  while ((status = query(SystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                         &needed)) == kTooSmall) {
    buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
  }
  if (status < 0) return 0;
  const auto* list = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
  std::size_t count = 0;
  for (ULONG i = 0; i < list->Count; ++i) {
    if (list->Handle[i].OwnerPid == GetCurrentProcessId()) ++count;
  }
  return count;
}

// Windows keeps a search's directory open until FindClose; Wine closes it as
// soon as a search for one exact name has answered. So that the count sees a
// search left open under Wine too, each open search holds a handle of its
// own here until it is closed.
using FindFirst = HANDLE(WINAPI*)(LPCWSTR, LPWIN32_FIND_DATAW);
using FindEnd = BOOL(WINAPI*)(HANDLE);
FindFirst realFindFirst = nullptr;
FindEnd realFindClose = nullptr;
std::map<HANDLE, HANDLE> heldBySearch;

HANDLE WINAPI FindFirstHoldingAHandle(LPCWSTR path, LPWIN32_FIND_DATAW found) {
  const HANDLE search = realFindFirst(path, found);
  if (search != INVALID_HANDLE_VALUE) {
    heldBySearch[search] = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  return search;
}

BOOL WINAPI FindCloseReleasingIt(HANDLE search) {
  if (const auto held = heldBySearch.find(search); held != heldBySearch.end()) {
    CloseHandle(held->second);
    heldBySearch.erase(held);
  }
  return realFindClose(search);
}

// Each lookup closes the search it opened, whatever it found: a search left
// open keeps the folder in use, so the product could not be updated or
// removed. Thousands of lookups leave the process's handles as they were.
TEST_F(RealFiles, ThousandsOfLookupsLeaveTheHandleCountAsItWas) {
  const test::ImportHook first("kernel32.dll", "FindFirstFileW",
                               reinterpret_cast<const void*>(&FindFirstHoldingAHandle));
  const test::ImportHook close("kernel32.dll", "FindClose",
                               reinterpret_cast<const void*>(&FindCloseReleasingIt));
  // No import of FindClose: nothing here closes a search, and the count shows it.
  ASSERT_TRUE(first.Hooked()) << "this program imports no FindFirstFileW";
  realFindFirst = first.Real<FindFirst>();
  realFindClose = close.Real<FindEnd>();

  const std::string found = MakeFile(L"Ad-aware.exe", 10);
  const std::string hidden = MakeFile(L"hidden.sig", 10);
  ASSERT_TRUE(SetFileAttributesW(win32::Widen(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
  const std::string missing = Path(L"reflist.sig");
  // Found, found past an entry the mask leaves out, and nothing there.
  const auto lookUpEach = [&] {
    EXPECT_EQ(Status(found), platform::EntryStatus::Found);
    EXPECT_EQ(fs_.Lookup(hidden, 0).status, platform::EntryStatus::Missing);
    EXPECT_EQ(Status(missing), platform::EntryStatus::Missing);
  };
  lookUpEach();  // whatever the first calls keep for good is kept by now
  const std::size_t before = HandlesOfThisProcess();
  ASSERT_GT(before, 0u) << "the handle list cannot be read";
  constexpr int kRounds = 2000;
  for (int i = 0; i < kRounds && !HasFailure(); ++i) lookUpEach();
  EXPECT_EQ(HandlesOfThisProcess(), before) << "after " << 3 * kRounds << " lookups";
  EXPECT_TRUE(heldBySearch.empty()) << heldBySearch.size() << " searches left open";
}

// While another thread deletes and recreates the file, every lookup sees the
// whole entry or nothing: never a found file with an empty record.
TEST_F(RealFiles, FileVanishingUnderTheLookupIsMissingNeverZero) {
  const std::string path = MakeFile(L"flicker.sig", 100);
  const std::wstring wide = win32::Widen(path);
  std::atomic<bool> stop{false};
  std::thread flicker([&] {
    while (!stop) {
      DeleteFileW(wide.c_str());
      // Sharing lets a lookup open the file at the same moment. If creating it fails all the same,
      // this round is skipped and the next one tries again.
      HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                             nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(h, std::string(100, 'x').data(), 100, &written, nullptr);
        CloseHandle(h);
      }
    }
  });
  int found = 0, missing = 0;
  // No ASSERT in this loop: returning early would destroy a thread that was not joined, and that
  // ends the whole process.
  for (int i = 0; i < 3000; ++i) {
    const platform::Entry entry = engine::GetFileProps(fs_, path);
    if (entry.status == platform::EntryStatus::Found) {
      ++found;
      // The time tells a real record from an empty one. The size cannot, because a lookup may fall
      // between creating the file and writing its 100 bytes.
      EXPECT_NE(entry.data.lastWritten, platform::UtcTime{});
    } else {
      ++missing;
      EXPECT_EQ(entry.status, platform::EntryStatus::Missing) << entry.error;
    }
  }
  // Must come before the join, which would otherwise wait forever.
  stop = true;
  flicker.join();
  // How often the file was missing depends on timing, so that number is recorded and not required.
  EXPECT_GT(found, 0);
  RecordProperty("found", found);
  RecordProperty("missing", missing);
}

TEST_F(RealFiles, AFolderThatCannotBeReadIsAFailureWithWindowsOwnMessage) {
  const std::string path = MakeFile(L"Ad-aware.exe", 5);
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) GTEST_SKIP() << "needs Wine to make the folder unreadable";
  if (const std::string why = permissions::WhyTheyDoNotHold(); !why.empty()) GTEST_SKIP() << why;
  const std::wstring folder = win32::Widen(unixName(dir_.c_str()));
  auto chmod = [&](const wchar_t* mode) {
    std::wstring command = L"/bin/chmod " + std::wstring(mode) + L" \"" + folder + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi))
        << GetLastError();
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  };
  // Wine signals a Unix child before it has run: wait for the effect.
  auto lookupUntil = [&](auto done) {
    platform::Entry entry;
    for (int i = 0; i < 500 && !done(entry = engine::GetFileProps(fs_, path)); ++i) Sleep(20);
    return entry;
  };
  chmod(L"300");  // can be traversed, not listed
  const platform::Entry locked = lookupUntil(
      [](const platform::Entry& e) { return e.status != platform::EntryStatus::Found; });
  chmod(L"755");
  ASSERT_NE(locked.status, platform::EntryStatus::Found)
      << "permissions do not bind: as root, run Wine without its override";
  EXPECT_EQ(locked.status, platform::EntryStatus::Failed);
  // Windows' own words ("Access is denied."; Wine says "Access denied."),
  // without the line break FormatMessage ends them with.
  EXPECT_EQ(locked.error, win32::SystemMessage(ERROR_ACCESS_DENIED));
  EXPECT_NE(locked.error.find("ccess"), std::string::npos) << locked.error;
  EXPECT_NE(locked.error.back(), '\n');
  EXPECT_EQ(lookupUntil([](const platform::Entry& e) {
              return e.status == platform::EntryStatus::Found;
            }).status,
            platform::EntryStatus::Found);
}

}  // namespace

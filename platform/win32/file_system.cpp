#include "platform/win32/file_system.h"

#include <windows.h>

#include <string>

#include "platform/win32/text.h"

namespace vardigo::win32 {

static_assert(platform::attr::kReadOnly == FILE_ATTRIBUTE_READONLY);
static_assert(platform::attr::kHidden == FILE_ATTRIBUTE_HIDDEN);
static_assert(platform::attr::kSystem == FILE_ATTRIBUTE_SYSTEM);
static_assert(platform::attr::kDirectory == FILE_ATTRIBUTE_DIRECTORY);
static_assert(platform::attr::kArchive == FILE_ATTRIBUTE_ARCHIVE);
static_assert(platform::attr::kTemporary == FILE_ATTRIBUTE_TEMPORARY);
static_assert(platform::attr::kCompressed == FILE_ATTRIBUTE_COMPRESSED);

namespace {

bool NothingThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_NO_MORE_FILES;
}

// UTC in and out; a time it cannot convert reads as all zeros.
platform::UtcTime UtcOf(const FILETIME& time) {
  SYSTEMTIME st{};
  FileTimeToSystemTime(&time, &st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

platform::Entry Failed(DWORD error) {
  platform::Entry entry;
  entry.status = platform::EntryStatus::Failed;
  entry.error = SystemMessage(error);
  return entry;
}

}  // namespace

bool Win32FileSystem::SamePath(std::string_view a, std::string_view b) const {
  const std::wstring wideA = Widen(a);
  const std::wstring wideB = Widen(b);
  return CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                              static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

platform::Entry Win32FileSystem::Lookup(std::string_view path, std::uint32_t mask) {
  const std::wstring wide = SystemPath(path);
  if (wide.empty()) return Failed(ERROR_INVALID_NAME);  // no search takes an empty path
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(wide.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return NothingThere(error) ? platform::Entry{} : Failed(error);
  }
  platform::Entry entry;
  do {
    if (platform::MatchesMask(found.dwFileAttributes, mask)) {
      entry.status = platform::EntryStatus::Found;
      entry.data.size =
          (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
      entry.data.attributes = found.dwFileAttributes;
      entry.data.created = UtcOf(found.ftCreationTime);
      entry.data.lastWritten = UtcOf(found.ftLastWriteTime);
      break;
    }
  } while (FindNextFileW(search, &found));
  ::FindClose(search);
  return entry;
}

}  // namespace vardigo::win32

#include "platform/win32/file_system.h"

#include <windows.h>

#include <string>

#include "platform/win32/text.h"

namespace vardigo::win32 {

namespace {

bool NothingThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_NO_MORE_FILES;
}

// A time as the entry read last held it, and its calendar fields. It starts
// as the zero file time, whose fields are UtcTime's defaults.
struct ConvertedTime {
  FILETIME raw{};
  platform::UtcTime utc;

  // UTC in and out; a time it cannot convert reads as all zeros. Converted
  // only when it differs from the one before.
  const platform::UtcTime& From(const FILETIME& time) {
    if (time.dwLowDateTime != raw.dwLowDateTime || time.dwHighDateTime != raw.dwHighDateTime) {
      SYSTEMTIME st{};
      FileTimeToSystemTime(&time, &st);
      raw = time;
      utc = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
    }
    return utc;
  }
};

class Win32LookupPath final : public platform::LookupPath {
 public:
  explicit Win32LookupPath(std::string_view path) : wide(SystemPath(path)) {}
  const std::wstring wide;  // empty: no path, which no search can take
  ConvertedTime created, lastWritten;
};

platform::Entry Failed(DWORD error) {
  platform::Entry entry;
  entry.status = platform::EntryStatus::Failed;
  entry.error = SystemMessage(error);
  return entry;
}

}  // namespace

std::unique_ptr<platform::LookupPath> Win32FileSystem::Prepare(std::string_view path) {
  return std::make_unique<Win32LookupPath>(path);
}

platform::Entry Win32FileSystem::Lookup(platform::LookupPath& prepared, std::uint32_t mask) {
  auto& path = static_cast<Win32LookupPath&>(prepared);
  if (path.wide.empty()) return Failed(ERROR_INVALID_NAME);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.wide.c_str(), &found);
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
      entry.data.created = path.created.From(found.ftCreationTime);
      entry.data.lastWritten = path.lastWritten.From(found.ftLastWriteTime);
      break;
    }
  } while (FindNextFileW(search, &found));
  ::FindClose(search);
  return entry;
}

}  // namespace vardigo::win32

#include "platform/win32/file_system.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace vardigo::win32 {

namespace {

bool NothingThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_NO_MORE_FILES;
}

// UTC in and out; a time it cannot convert reads as all zeros.
platform::UtcTime FromWindows(const FILETIME& time) {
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

platform::Entry Win32FileSystem::Lookup(std::string_view path, std::uint32_t mask) {
  if (path.empty()) return Failed(ERROR_INVALID_NAME);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(SystemPath(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return NothingThere(error) ? platform::Entry{} : Failed(error);
  }
  platform::Entry entry;
  do {
    if (platform::MatchesMask(found.dwFileAttributes, mask)) {
      entry.status = platform::EntryStatus::Found;
      entry.data.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
      entry.data.attributes = found.dwFileAttributes;
      entry.data.created = FromWindows(found.ftCreationTime);
      entry.data.lastWritten = FromWindows(found.ftLastWriteTime);
      break;
    }
  } while (FindNextFileW(search, &found));
  ::FindClose(search);
  return entry;
}

}  // namespace vardigo::win32

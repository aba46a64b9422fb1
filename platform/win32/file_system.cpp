#include "platform/win32/file_system.h"

#include <windows.h>

#include "platform/failure.h"
#include "platform/win32/text.h"

namespace vardigo::win32 {

namespace {

constexpr DWORD kFiltered =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

bool NothingThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_NO_MORE_FILES;
}

platform::FileTime FromWindows(const FILETIME& t) { return {t.dwLowDateTime, t.dwHighDateTime}; }

}  // namespace

std::string Win32FileSystem::DirEntry(std::string_view path, std::uint32_t mask) {
  if (path.empty()) throw platform::Failure("empty path");
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(Widen(path).c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    if (NothingThere(GetLastError())) return {};
    throw platform::Failure("path refused");
  }
  std::string name;
  do {
    if ((data.dwFileAttributes & kFiltered & ~mask) == 0) {
      name = Narrow(data.cFileName);
      break;
    }
  } while (FindNextFileW(search, &data));
  ::FindClose(search);
  return name;
}

platform::FileSystem::SearchHandle Win32FileSystem::FindFirst(std::string_view path,
                                                              platform::FindData& data) {
  const auto ansi = ToAnsi(path);
  if (!ansi) throw platform::Failure("path has no ANSI form");
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(ansi->c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return kNoSearch;
  data.dwFileAttributes = found.dwFileAttributes;
  data.ftCreationTime = FromWindows(found.ftCreationTime);
  data.ftLastWriteTime = FromWindows(found.ftLastWriteTime);
  data.nFileSizeHigh = found.nFileSizeHigh;
  data.nFileSizeLow = found.nFileSizeLow;
  return reinterpret_cast<SearchHandle>(search);
}

void Win32FileSystem::FindClose(SearchHandle search) {
  ::FindClose(reinterpret_cast<HANDLE>(search));
}

platform::SystemTime Win32FileSystem::ToSystemTime(const platform::FileTime& time) {
  const FILETIME ft{time.dwLowDateTime, time.dwHighDateTime};
  SYSTEMTIME st{};
  FileTimeToSystemTime(&ft, &st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

}  // namespace vardigo::win32

#pragma once
// Directory-entry lookups, in the core's own records. Only the fields the
// watch engine reads are carried; the Win32 layer converts from Windows' types.
#include <cstdint>
#include <string>
#include <string_view>

namespace vardigo::platform {

struct FileTime {
  std::uint32_t dwLowDateTime = 0;
  std::uint32_t dwHighDateTime = 0;
};

struct SystemTime {
  std::uint16_t wYear = 0;
  std::uint16_t wMonth = 0;
  std::uint16_t wDay = 0;
  std::uint16_t wHour = 0;
  std::uint16_t wMinute = 0;
  std::uint16_t wSecond = 0;
};

struct FindData {
  std::uint32_t dwFileAttributes = 0;
  FileTime ftCreationTime;
  FileTime ftLastWriteTime;
  std::uint32_t nFileSizeHigh = 0;
  std::uint32_t nFileSizeLow = 0;
};

namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kHidden = 0x2;
inline constexpr std::uint32_t kSystem = 0x4;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kTemporary = 0x100;
inline constexpr std::uint32_t kCompressed = 0x800;
}  // namespace attr

// Paths are UTF-8 throughout the core.
class FileSystem {
 public:
  using SearchHandle = std::intptr_t;
  static constexpr SearchHandle kNoSearch = -1;

  virtual ~FileSystem() = default;

  // Name of the first entry at `path` whose hidden/system/directory bits all
  // lie within `mask`, or empty text. Throws Failure when the path is refused.
  virtual std::string DirEntry(std::string_view path, std::uint32_t mask) = 0;

  // FindFirstFileA: fills `data` and returns an open search, or kNoSearch.
  virtual SearchHandle FindFirst(std::string_view path, FindData& data) = 0;
  virtual void FindClose(SearchHandle search) = 0;

  // FileTimeToSystemTime, UTC in and out; a time it cannot convert gives zeros.
  virtual SystemTime ToSystemTime(const FileTime& time) = 0;
};

}  // namespace vardigo::platform

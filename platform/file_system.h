#pragma once
// Directory-entry lookups, in the core's own records. Only the fields the
// watch engine reads are carried; the Win32 layer converts from Windows' types
// in the same call, so a check goes down to the platform once.
#include <cstdint>
#include <string>
#include <string_view>

namespace vardigo::platform {

// A moment in UTC as calendar fields, converted once by the platform. The
// default is the moment a zero Windows file time names.
struct UtcTime {
  std::uint16_t year = 1601;
  std::uint16_t month = 1;
  std::uint16_t day = 1;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;

  bool operator==(const UtcTime&) const = default;
};

// What a directory entry tells the watch engine, ready to use as it is.
struct FileProps {
  std::uint64_t size = 0;
  std::uint32_t attributes = 0;  // attr:: bits
  UtcTime created;
  UtcTime lastWritten;

  bool operator==(const FileProps&) const = default;
};

// Windows' attribute bits (held to windows.h in platform/win32/file_system.cpp).
namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kHidden = 0x2;
inline constexpr std::uint32_t kSystem = 0x4;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kTemporary = 0x100;
inline constexpr std::uint32_t kCompressed = 0x800;
}  // namespace attr

// An entry counts when its hidden, system and directory bits all lie within
// `mask`; every other bit plays no part. The fake and the Win32 layer share it.
constexpr bool MatchesMask(std::uint32_t attributes, std::uint32_t mask) {
  constexpr std::uint32_t kFiltered = attr::kHidden | attr::kSystem | attr::kDirectory;
  return (attributes & kFiltered & ~mask) == 0;
}

enum class EntryStatus {
  Found,    // `data` holds the entry
  Missing,  // the search answered: nothing there
  Failed,   // the search could not answer; `error` says why
};

struct Entry {
  EntryStatus status = EntryStatus::Missing;
  FileProps data;     // the default unless Found
  std::string error;  // Windows' own message, without trailing blanks or line breaks
};

// Paths are UTF-8 throughout the core.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // One directory search of `path`: the first entry that matches `mask`. A
  // search that cannot run is Failed, never Missing, so a locked folder is
  // not taken for a deleted file or for an unchanged one.
  virtual Entry Lookup(std::string_view path, std::uint32_t mask) = 0;

  // Whether two paths name the same entry as the file system sees names:
  // letter case aside on Windows.
  virtual bool SamePath(std::string_view a, std::string_view b) const = 0;
};

}  // namespace vardigo::platform

/*
 * Looks a path up with one directory search and reduces the record found to the text keys and
 * flags that two snapshots are compared by.
 */
#include "engine/file_props.h"

namespace vardigo::engine {

platform::FindData GetFileProps(platform::FileSystem& fs, std::string_view path) {
  platform::FindData data;
  const auto search = fs.FindFirst(path, data);
  // No search was opened, so there is none to close. The zeroed record still makes a snapshot,
  // with "0 Bytes" as its size key.
  if (search == platform::FileSystem::kNoSearch) return {};
  fs.FindClose(search);
  return data;
}

std::string FileTimeKey(platform::FileSystem& fs, const platform::FileTime& time) {
  const platform::SystemTime t = fs.ToSystemTime(time);
  return std::to_string(t.wDay) + "/" + std::to_string(t.wMonth) + "/" + std::to_string(t.wYear) +
         " " + std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + ":" +
         std::to_string(t.wSecond);
}

std::string SizeText(std::uint32_t high, std::uint32_t low) {
  // Widened before the shift, since moving a 32-bit value by 32 is undefined: high 1 and low 5
  // give 4294967301.
  const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
  return std::to_string(size) + " Bytes";
}

FileSnapshot TakeSnapshot(platform::FileSystem& fs, std::string_view path) {
  const platform::FindData d = GetFileProps(fs, path);
  FileSnapshot s;
  s.SizeKey = SizeText(d.nFileSizeHigh, d.nFileSizeLow);
  s.CreationKey = FileTimeKey(fs, d.ftCreationTime);
  s.ModifiedKey = FileTimeKey(fs, d.ftLastWriteTime);
  s.ReadOnlyTag = (d.dwFileAttributes & platform::attr::kReadOnly) != 0;
  s.ArchiveTag = (d.dwFileAttributes & platform::attr::kArchive) != 0;
  s.CompressedTag = (d.dwFileAttributes & platform::attr::kCompressed) != 0;
  return s;
}

}  // namespace vardigo::engine

#include "engine/snapshot.h"

namespace vardigo::engine {

std::string FileTimeKey(platform::FileSystem& fs, const platform::FileTime& time) {
  const platform::SystemTime t = fs.ToSystemTime(time);
  return std::to_string(t.wDay) + "/" + std::to_string(t.wMonth) + "/" + std::to_string(t.wYear) +
         " " + std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + ":" +
         std::to_string(t.wSecond);
}

std::string SizeText(std::uint32_t high, std::uint32_t low) {
  const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
  return std::to_string(size) + " Bytes";
}

FileSnapshot SnapshotOf(platform::FileSystem& fs, const platform::FindData& entry) {
  FileSnapshot s;
  s.SizeKey = SizeText(entry.nFileSizeHigh, entry.nFileSizeLow);
  s.CreationKey = FileTimeKey(fs, entry.ftCreationTime);
  s.ModifiedKey = FileTimeKey(fs, entry.ftLastWriteTime);
  s.ReadOnlyTag = (entry.dwFileAttributes & platform::attr::kReadOnly) != 0;
  s.ArchiveTag = (entry.dwFileAttributes & platform::attr::kArchive) != 0;
  s.CompressedTag = (entry.dwFileAttributes & platform::attr::kCompressed) != 0;
  return s;
}

}  // namespace vardigo::engine

/*
 * Formats an entry's size and times as text and picks three flags out of its attributes, giving a
 * snapshot to compare field by field.
 */
#include "engine/snapshot.h"

namespace vardigo::engine {

// Good for equality only: without leading zeros, day 10 sorts before day 9 as text.
std::string FileTimeKey(const platform::UtcTime& t) {
  return std::to_string(t.day) + "/" + std::to_string(t.month) + "/" + std::to_string(t.year) +
         " " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
         std::to_string(t.second);
}

std::string SizeText(std::uint64_t size) { return std::to_string(size) + " Bytes"; }

FileSnapshot SnapshotOf(const platform::FileProps& entry) {
  FileSnapshot s;
  s.SizeKey = SizeText(entry.size);
  s.CreationKey = FileTimeKey(entry.created);
  s.ModifiedKey = FileTimeKey(entry.lastWritten);
  s.ReadOnlyTag = (entry.attributes & platform::attr::kReadOnly) != 0;
  s.ArchiveTag = (entry.attributes & platform::attr::kArchive) != 0;
  s.CompressedTag = (entry.attributes & platform::attr::kCompressed) != 0;
  return s;
}

}  // namespace vardigo::engine

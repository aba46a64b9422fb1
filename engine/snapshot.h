#pragma once
// The lookup a check rests on, and from its entry to a FileSnapshot.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/watch.h"
#include "platform/file_system.h"

namespace vardigo::engine {

// Entries of every kind count as present, hidden, system and directories too.
inline constexpr std::uint32_t kPresenceMask =  // 55
    platform::attr::kReadOnly | platform::attr::kHidden | platform::attr::kSystem |
    platform::attr::kDirectory | platform::attr::kArchive;

// One search tells both whether the file is there and what its entry holds,
// so a file that goes in between cannot be read as an empty entry.
inline platform::Entry GetFileProps(platform::FileSystem& fs, std::string_view path) {
  return fs.Lookup(path, kPresenceMask);
}

// "d/m/yyyy h:m:s", no leading zeros.
std::string FileTimeKey(const platform::UtcTime& time);

// The whole 64-bit size, so growth past 4 GiB still shows.
std::string SizeText(std::uint64_t size);

FileSnapshot SnapshotOf(const platform::FileProps& entry);

}  // namespace vardigo::engine

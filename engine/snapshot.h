#pragma once
// From a directory entry to a FileSnapshot.
#include <cstdint>
#include <string>

#include "engine/watch.h"
#include "platform/file_system.h"

namespace vardigo::engine {

// "d/m/yyyy h:m:s" in UTC, no leading zeros; milliseconds dropped.
std::string FileTimeKey(platform::FileSystem& fs, const platform::FileTime& time);

// The whole 64-bit size, so growth past 4 GiB still shows.
std::string SizeText(std::uint32_t high, std::uint32_t low);

FileSnapshot SnapshotOf(platform::FileSystem& fs, const platform::FindData& entry);

}  // namespace vardigo::engine

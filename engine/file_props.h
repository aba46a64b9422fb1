#pragma once
// From a directory entry to a FileSnapshot.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/watch.h"
#include "platform/file_system.h"

namespace vardigo::engine {

// The entry at `path`, or an all-zero record when the search finds nothing.
platform::FindData GetFileProps(platform::FileSystem& fs, std::string_view path);

// "d/m/yyyy h:m:s" in UTC, no leading zeros; milliseconds dropped.
std::string FileTimeKey(platform::FileSystem& fs, const platform::FileTime& time);

// The whole 64-bit size, so growth past 4 GiB still shows.
std::string SizeText(std::uint32_t high, std::uint32_t low);

FileSnapshot TakeSnapshot(platform::FileSystem& fs, std::string_view path);

}  // namespace vardigo::engine

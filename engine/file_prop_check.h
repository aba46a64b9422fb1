#pragma once
// The directory-entry lookup a check rests on.
#include <string_view>

#include "platform/file_system.h"

namespace vardigo::engine {

// Entries of every kind count as present, hidden, system and directories too.
inline constexpr std::uint32_t kPresenceMask = 55;

// One search tells both whether the file is there and what its entry holds,
// so a file that goes in between cannot be read as an all-zero entry.
inline platform::Entry GetFileProps(platform::FileSystem& fs, std::string_view path) {
  return fs.Lookup(path, kPresenceMask);
}

}  // namespace vardigo::engine

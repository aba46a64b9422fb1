#pragma once
// The form of a path that Windows' wide file calls are given. A plain path
// reaches MAX_PATH (260 UTF-16 units, its terminating NUL among them) and is
// refused, while the \\?\ form is not; only long paths take it, since it also
// turns off the normalisation short ones get. Portable, so its edges are
// tested where they can be seen: Wine accepts long plain paths.
#include <cstddef>
#include <string>
#include <string_view>

namespace vardigo::platform {

inline constexpr std::size_t kMaxPath = 260;

// The length of UTF-8 text in UTF-16 units, as Windows counts a path.
std::size_t Utf16Length(std::string_view utf8);

// `path` as is when it is short or prefixed already; else \\?\ before a drive
// path and \\?\UNC\ in place of a share's leading \\.
std::string LookupForm(std::string_view path);

}  // namespace vardigo::platform

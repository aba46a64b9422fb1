#pragma once
// The watch cycle's rules: the period and the watched paths. The cycle itself
// is Form1's Start/Stop and tick, in ui/watch_cycle.cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardigo::engine {

inline constexpr std::string_view kReferenceName = "reflist.sig";

// Milliseconds for an interval in seconds, computed wide so every interval
// from 1 to 32767 fits; below 1 there is no period.
std::optional<std::int32_t> PeriodFor(std::int16_t seconds);

// The chosen path up to and including its last backslash, or nothing when it
// has none.
std::optional<std::string> FolderOf(std::string_view path);

// The reference file beside the chosen program file.
std::optional<std::string> ReferencePathFor(std::string_view programPath);

}  // namespace vardigo::engine

#pragma once
// A second, slow reading of the interval box's number rules, for the fuzz
// target to hold the real parser against. It keeps the digits as text, rounds
// to whichever neighbouring integer is nearer by comparing the two distances
// exactly, and turns text into a number only once it is known to fit.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vardigo::fuzz {

std::optional<std::int16_t> ModelInt16(std::string_view text);

}  // namespace vardigo::fuzz

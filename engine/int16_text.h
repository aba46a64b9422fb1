#pragma once
// Text to 16-bit signed integer, as the interval box needs it.
//
// Accepted: blanks (spaces, tabs) around; an optional + or -; decimal digits
// with an optional fraction after a '.', at least one digit in all ("7",
// "-3", "2.5", ".5", "5."). The fraction rounds half to even, then the value
// must lie in -32768..32767. Everything else fails: thousands separators,
// currency signs, hexadecimal, exponents, a comma as decimal point, blanks
// inside the number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vardigo::engine {

std::optional<std::int16_t> ParseInt16(std::string_view text);

}  // namespace vardigo::engine

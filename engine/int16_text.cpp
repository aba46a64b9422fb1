/*
 * Reads the number by hand in one pass from the left: the blanks come off, then the sign, the
 * whole part is gathered and the fraction weighed against one half. Rounding works on the
 * magnitude, and the sign goes on just before the range check.
 */
#include "engine/int16_text.h"

namespace vardigo::engine {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<std::int16_t> ParseInt16(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }

  // The magnitude saturates just past the range, so long inputs cannot wrap.
  constexpr std::int32_t kCap = 40000;
  std::int32_t whole = 0;
  std::size_t i = 0;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
    whole = whole * 10 + (text[i] - '0');
    if (whole > kCap) whole = kCap;
  }

  // Fraction against one half: exactly half only when "5" is followed by
  // nothing but zeros.
  int versusHalf = -1;  // -1 below, 0 exactly, +1 above
  if (i < text.size() && text[i] == '.') {
    ++i;
    const std::size_t start = i;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
    }
    const std::string_view fraction = text.substr(start, i - start);
    if (!fraction.empty()) {
      if (fraction[0] > '5') {
        versusHalf = 1;
      } else if (fraction[0] == '5') {
        versusHalf = fraction.find_first_not_of('0', 1) == std::string_view::npos ? 0 : 1;
      }
    }
  }
  // Digits on both sides of the point count, so "." fails here, and so does "1.2.3", where the
  // second point is left unread.
  if (digits == 0 || i != text.size()) return std::nullopt;

  // 2.5 stays 2 and 3.5 becomes 4. -32768.5 rounds to -32768 and passes, while 32767.5 becomes
  // 32768 and fails.
  if (versusHalf > 0 || (versusHalf == 0 && whole % 2 == 1)) ++whole;
  const std::int32_t value = negative ? -whole : whole;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace vardigo::engine

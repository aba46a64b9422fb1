/*
 * Turns decimal text into a 16-bit integer, rounding to the nearest with ties to even and using no
 * floating point. ModelInt16 trims blanks, takes off one sign and splits at the first point;
 * NearerNeighbour then judges the fraction, and PlusOne raises the digit string if needed. Only
 * digits that AtMost finds in range become a number.
 */
#include "int16_model.h"

#include <algorithm>
#include <string>

namespace vardigo::fuzz {

namespace {

constexpr std::string_view kBlanks = " \t";

// True for empty text, which lets "5." and ".5" through; the caller rejects a lone point itself.
bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal text without leading zeros; "" is zero.
std::string PlusOne(std::string digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return digits;
    }
    *it = '0';
  }
  return "1" + digits;
}

// Needs digits without leading zeros: then the longer text is the larger number, and at equal
// length text order is numeric order.
bool AtMost(const std::string& digits, std::string_view limit) {
  if (digits.size() != limit.size()) return digits.size() < limit.size();
  return digits <= limit;
}

// Which neighbour is nearer: the one below lies 0.f away, the one above
// 1 - 0.f, written as the tens complement of f. Negative: below, positive:
// above, zero: a tie.
int NearerNeighbour(std::string_view fraction) {
  const std::string_view f = fraction.substr(0, fraction.find_last_not_of('0') + 1);
  if (f.empty()) return -1;
  std::string up(f.size(), '0');
  for (std::size_t i = 0; i + 1 < f.size(); ++i) up[i] = static_cast<char>('9' - f[i] + '0');
  // With trailing zeros cut, the last digit is 1 to 9, so ten minus it stays one digit: .51 gives
  // 49, and 51 > 49 means above.
  up.back() = static_cast<char>('9' - f.back() + '1');
  return f.compare(up);
}

}  // namespace

std::optional<std::int16_t> ModelInt16(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view number = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);

  bool negative = false;
  if (number.front() == '+' || number.front() == '-') {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  const auto point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;

  std::string magnitude(whole.substr(std::min(whole.find_first_not_of('0'), whole.size())));
  const int nearer = NearerNeighbour(fraction);
  const bool odd = !magnitude.empty() && (magnitude.back() - '0') % 2 == 1;
  if (nearer > 0 || (nearer == 0 && odd)) magnitude = PlusOne(magnitude);
  // Checked after rounding: -32768.5 ties to the even 32768 and fits, while 32767.5 becomes 32768
  // and fails.
  if (!AtMost(magnitude, negative ? "32768" : "32767")) return std::nullopt;

  int value = 0;
  for (char c : magnitude) value = value * 10 + (c - '0');
  return static_cast<std::int16_t>(negative ? -value : value);
}

}  // namespace vardigo::fuzz

/*
 * Feeds a table of strings to ParseInt16 and checks either the number it returns or that it
 * returns none. Each row becomes a test of its own, and whether its expected value is set decides
 * which branch of the test body runs.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/int16_text.h"

namespace {

using vardigo::engine::ParseInt16;

struct Case {
  const char* text;
  std::optional<int> value;  // nullopt: the conversion fails
  friend void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ParseInt16Test : public testing::TestWithParam<Case> {};

TEST_P(ParseInt16Test, ConvertsOrFails) {
  const Case& c = GetParam();
  const auto got = ParseInt16(c.text);
  if (c.value) {
    // ASSERT rather than EXPECT, because the next line dereferences the result and must not run on
    // an empty optional.
    ASSERT_TRUE(got.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*got, *c.value) << '"' << c.text << '"';
  } else {
    // The message is only evaluated when the expectation fails, which is when got holds a value,
    // so *got is valid here.
    EXPECT_FALSE(got.has_value()) << '"' << c.text << "\" gave " << *got;
  }
}

// Rounding and range interact at the edges: 32767.5 is a tie that goes to the even 32768 and no
// longer fits, while -32768.5 goes to the even -32768 and does.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseInt16Test,
    testing::Values(
        // Plain numbers, signs and blanks.
        Case{"10", 10}, Case{"0", 0}, Case{"-5", -5}, Case{"+7", 7}, Case{"007", 7},
        Case{"  12  ", 12}, Case{"\t3\t", 3}, Case{"32767", 32767}, Case{"-32768", -32768},
        // Fractions round half to even.
        Case{"2.5", 2}, Case{"3.5", 4}, Case{"0.5", 0}, Case{"1.5", 2}, Case{"-2.5", -2},
        Case{"-3.5", -4}, Case{"2.4999", 2}, Case{"2.50001", 3}, Case{"2.5000", 2}, Case{".5", 0},
        Case{".6", 1}, Case{"5.", 5}, Case{"-0.4", 0},
        // The range applies after rounding.
        Case{"32767.4", 32767}, Case{"32767.5", std::nullopt}, Case{"32768", std::nullopt},
        Case{"-32768.5", -32768}, Case{"-32768.6", std::nullopt}, Case{"-32769", std::nullopt},
        Case{"99999999999999999999", std::nullopt},
        // Everything else fails.
        Case{"", std::nullopt}, Case{"   ", std::nullopt}, Case{"+", std::nullopt},
        Case{"-", std::nullopt}, Case{".", std::nullopt}, Case{"abc", std::nullopt},
        Case{"12a", std::nullopt}, Case{"1 0", std::nullopt}, Case{"- 5", std::nullopt},
        Case{"1,000", std::nullopt}, Case{"2,5", std::nullopt}, Case{"$5", std::nullopt},
        Case{"&H10", std::nullopt}, Case{"0x10", std::nullopt}, Case{"1e3", std::nullopt},
        Case{"1.2.3", std::nullopt}, Case{"--5", std::nullopt}));

}  // namespace

/*
 * Checks how file properties become text and flags: size texts, time keys, mask filtering and
 * attribute tags. Sizes and tags run from tables with one test per row, while the mask cases share
 * one test that loops over a local array. No fake platform is needed, since each check passes
 * plain values in and compares what comes back.
 */
#include <gtest/gtest.h>

#include "engine/snapshot.h"

namespace {

using namespace vardigo;

struct SizeCase {
  std::uint64_t size;
  const char* text;
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size; }
};

class SizeTextTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeTextTest, RendersTheWholeSize) {
  const auto& c = GetParam();
  EXPECT_EQ(engine::SizeText(c.size), c.text);
}

// The rows sit on both sides of 2^31 and 2^32 and end at the largest 64-bit value, so a size
// narrowed to 32 bits or treated as signed would show up as a wrong or negative number.
INSTANTIATE_TEST_SUITE_P(Table, SizeTextTest,
                         testing::Values(SizeCase{0, "0 Bytes"}, SizeCase{1000, "1000 Bytes"},
                                         SizeCase{2147483647ULL, "2147483647 Bytes"},
                                         SizeCase{2147483648ULL, "2147483648 Bytes"},
                                         SizeCase{3000000000ULL, "3000000000 Bytes"},
                                         SizeCase{4294967295ULL, "4294967295 Bytes"},
                                         SizeCase{4294967296ULL, "4294967296 Bytes"},
                                         SizeCase{4294967297ULL, "4294967297 Bytes"},
                                         SizeCase{18446744073709551615ULL,
                                                  "18446744073709551615 Bytes"}));

// Milliseconds never reach the core: the Win32 layer's test pins that.
TEST(FileTimeKey, DayMonthYearTimeWithoutLeadingZeros) {
  EXPECT_EQ(engine::FileTimeKey({2002, 3, 5, 9, 7, 3}), "5/3/2002 9:7:3");
  EXPECT_EQ(engine::FileTimeKey({2026, 12, 31, 23, 59, 59}), "31/12/2026 23:59:59");
  // Empty braces and six explicit zeros give different keys, so the default fields are a real date
  // and not zeros.
  EXPECT_EQ(engine::FileTimeKey({}), "1/1/1601 0:0:0") << "a zero file time";
  EXPECT_EQ(engine::FileTimeKey({0, 0, 0, 0, 0, 0}), "0/0/0 0:0:0") << "a time Windows refused";
}

TEST(MatchesMask, OnlyHiddenSystemAndDirectoryBitsAreFiltered) {
  using namespace platform::attr;
  struct {
    std::uint32_t attributes, mask;
    bool matches;
  } cases[] = {
      {kArchive | kReadOnly | kCompressed | kTemporary, 0, true},
      {kHidden, 0, false},
      {kHidden, kHidden, true},
      {kSystem | kDirectory, kHidden | kDirectory, false},
      {kHidden | kSystem | kDirectory | kArchive, 55, true},
  };
  // One filtered bit missing from the mask is enough to reject: system plus directory against
  // hidden plus directory fails on the system bit alone, although directory is allowed.
  for (const auto& c : cases) {
    EXPECT_EQ(platform::MatchesMask(c.attributes, c.mask), c.matches)
        << std::hex << c.attributes << " / " << c.mask;
  }
}

struct TagCase {
  std::uint32_t attributes;
  bool readOnly, archive, compressed;
  friend void PrintTo(const TagCase& c, std::ostream* os) { *os << std::hex << c.attributes; }
};

class SnapshotTagsTest : public testing::TestWithParam<TagCase> {};

TEST_P(SnapshotTagsTest, EachTagFollowsItsOwnBit) {
  const auto& c = GetParam();
  platform::FileProps entry;
  entry.attributes = c.attributes;
  const auto s = engine::SnapshotOf(entry);
  EXPECT_EQ(s.ReadOnlyTag, c.readOnly);
  EXPECT_EQ(s.ArchiveTag, c.archive);
  EXPECT_EQ(s.CompressedTag, c.compressed);
}

// 0x821 is 0x800 + 0x20 + 0x1, the three tag bits together. 0xFFFFF7DE is its exact complement, so
// that row proves that no other bit sets a tag.
INSTANTIATE_TEST_SUITE_P(Table, SnapshotTagsTest,
                         testing::Values(TagCase{0, false, false, false},
                                         TagCase{0x1, true, false, false},
                                         TagCase{0x20, false, true, false},
                                         TagCase{0x800, false, false, true},
                                         TagCase{0x821, true, true, true},
                                         // hidden, system, directory, temporary and others: no tag
                                         TagCase{0xFFFFF7DE, false, false, false}));

}  // namespace

// Which paths Windows' lookups get in the \\?\ form: the edges that Wine,
// which takes long plain paths too, cannot show.
#include "platform/long_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vardigo::platform::LookupForm;
using vardigo::platform::Utf16Length;

// A drive path of `units` UTF-16 units, a plain file name at its end.
std::string DrivePath(std::size_t units) { return "C:\\" + std::string(units - 3, 'a'); }
// A share path of `units` units.
std::string SharePath(std::size_t units) {
  return "\\\\srv\\share\\" + std::string(units - 12, 'a');
}

TEST(LookupForm, OnlyPathsThatReachMaxPathTakeTheLongForm) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
  const std::string cyrillic = "\xD0\x96";       // U+0416: one unit, two bytes
  struct Case {
    const char* name;
    std::string path;
    std::string form;
  } const cases[] = {
      {"drive, 259", DrivePath(259), DrivePath(259)},
      {"drive, 260", DrivePath(260), "\\\\?\\" + DrivePath(260)},
      {"drive, 261", DrivePath(261), "\\\\?\\" + DrivePath(261)},
      {"share, 259", SharePath(259), SharePath(259)},
      {"share, 260", SharePath(260), "\\\\?\\UNC\\" + SharePath(260).substr(2)},
      {"share, 261", SharePath(261), "\\\\?\\UNC\\" + SharePath(261).substr(2)},
      {"prefixed drive, short", "\\\\?\\C:\\a", "\\\\?\\C:\\a"},
      {"prefixed drive, long", "\\\\?\\" + DrivePath(300), "\\\\?\\" + DrivePath(300)},
      {"prefixed share, long", "\\\\?\\UNC\\srv\\s\\" + std::string(300, 'a'),
       "\\\\?\\UNC\\srv\\s\\" + std::string(300, 'a')},
      // Counted as Windows counts: units, not bytes.
      {"259 units in 513 bytes", "C:\\" + cyrillic + std::string(255, 'a'),
       "C:\\" + cyrillic + std::string(255, 'a')},
      {"a pair at 258 and 259", DrivePath(257) + emoji, DrivePath(257) + emoji},
      {"a pair at 259 and 260", DrivePath(258) + emoji, "\\\\?\\" + DrivePath(258) + emoji},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupForm(c.path), c.form) << c.name;
  }
}

TEST(LookupForm, CountsUtf16Units) {
  EXPECT_EQ(Utf16Length(""), 0u);
  EXPECT_EQ(Utf16Length("C:\\a"), 4u);
  EXPECT_EQ(Utf16Length("\xD0\x96\xE4\xBF\x9D"), 2u);  // two and three bytes: one unit each
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);      // four bytes: a surrogate pair
}

}  // namespace

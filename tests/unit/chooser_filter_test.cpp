#include "platform/chooser_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/layout.h"

namespace {

using vardigo::platform::ChooserFilterList;
using namespace std::string_literals;

// The description as the chooser shows it, blanks and all; the pattern bare,
// or Windows' own matching takes no Ad-aware.exe.
TEST(ChooserFilter, DescriptionsKeepTheirBlanksAndPatternsLoseThem) {
  const struct {
    const char* filter;
    std::string list;
  } cases[] = {
      {"Ad-Aware Executable | Ad-aware.exe", "Ad-Aware Executable \0Ad-aware.exe\0\0"s},
      {"  Text  |  *.txt  |All|*", "  Text  \0*.txt\0All\0*\0\0"s},
      {"Only|", "Only\0\0\0"s},
      {"", "\0\0"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooserFilterList(c.filter), c.list) << c.filter;
  }
  EXPECT_EQ(ChooserFilterList(vardigo::ui::kDialogSettings.filter),
            "Ad-Aware Executable \0Ad-aware.exe\0\0"s);
}

}  // namespace

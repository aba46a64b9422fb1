/*
 * Cuts the filter at its bars, trims the fields with an odd index and ends each with a NUL.
 */
#include "platform/chooser_filter.h"

namespace vardigo::platform {

namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ChooserFilterList(std::string_view filter) {
  std::string list;
  std::size_t start = 0;
  // The <= lets an empty last field through: "A|" gives "A" and an empty pattern, each NUL-ended,
  // then the closing NUL.
  for (int field = 0; start <= filter.size(); ++field) {
    auto bar = filter.find('|', start);
    if (bar == std::string_view::npos) bar = filter.size();
    const std::string_view part = filter.substr(start, bar - start);
    list += field % 2 == 0 ? part : Trim(part);
    list.push_back('\0');
    start = bar + 1;
  }
  list.push_back('\0');
  return list;
}

}  // namespace vardigo::platform

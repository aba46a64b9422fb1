#pragma once
// The chooser's filter as the file-open dialog takes it.
#include <string>
#include <string_view>

namespace vardigo::platform {

// "Description|Pattern|..." to the list of NUL-ended fields, ended by one
// more NUL, that Windows wants. A description keeps its blanks, as shown; a
// pattern loses them at either end, or Windows' matching takes no file.
std::string ChooserFilterList(std::string_view filter);

}  // namespace vardigo::platform

#pragma once
// The core speaks UTF-8; Windows' wide entry points meet it here.
#include <string>
#include <string_view>

namespace vardigo::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// A path as the wide file calls take it: past MAX_PATH the plain form is
// refused and the \\?\ form is not. Only long paths take it, since it also
// turns off the normalisation short ones get.
std::wstring SystemPath(std::string_view path);
// Windows' own text for an error code, without its trailing blanks and line
// breaks ("Access is denied.").
std::string SystemMessage(unsigned long error);

}  // namespace vardigo::win32

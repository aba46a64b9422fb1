#pragma once
// The core speaks UTF-8; Windows' wide and ANSI entry points meet it here.
#include <optional>
#include <string>
#include <string_view>

namespace vardigo::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// To the ANSI code page, or nothing when a character has no exact ANSI form:
// a stand-in '?' would turn a file name into a wildcard.
std::optional<std::string> ToAnsi(std::string_view utf8);

}  // namespace vardigo::win32

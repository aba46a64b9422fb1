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
// breaks ("Access is denied."). A window, control or timer Windows will not
// make is told with it (platform::Refusal). Ignored on purpose: the results of
// Shell_NotifyIcon (the shell may be gone; TaskbarCreated adds the icon
// again), SetForegroundWindow (Windows may refuse the front; a box still
// waits in the taskbar), FindClose (nothing is left to do) and
// FileTimeToSystemTime (a FILETIME the lookup returned always converts).
std::string SystemMessage(unsigned long error);

}  // namespace vardigo::win32

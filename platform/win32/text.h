#pragma once
// The core speaks UTF-8; Windows' wide entry points meet it here.
#include <string>
#include <string_view>

namespace vardigo::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// A path as the wide file calls take it (platform::LookupForm).
std::wstring SystemPath(std::string_view path);
// Windows' own text for an error code, without its trailing blanks and line
// breaks ("Access is denied."). A window, control or timer Windows will not
// make is told with it (platform::Refusal). Ignored on purpose: the results of
// Shell_NotifyIcon (the shell may be gone; TaskbarCreated adds the icon
// again), SetForegroundWindow (Windows may refuse the front; a box still
// waits in the taskbar), FindClose (nothing is left to do) and
// FileTimeToSystemTime (a FILETIME the lookup returned always converts).
std::string SystemMessage(unsigned long error);
// Why Windows would not make a window, a control or a timer: its own words
// for `error`, which was cleared before asking; where it gave no reason (a
// hook that vetoes a window gives none), that it gave none.
std::string RefusalText(unsigned long error);

}  // namespace vardigo::win32

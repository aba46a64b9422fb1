#pragma once
// The ids of Vardigo.exe's resources, for the resource script and the code
// that loads them alike: the script can read only a macro.
#define VARDIGO_ICON_ID 1

#ifndef RC_INVOKED
namespace vardigo::app {
inline constexpr int kIconId = VARDIGO_ICON_ID;
}  // namespace vardigo::app
#endif

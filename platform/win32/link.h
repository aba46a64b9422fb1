#pragma once
// The label drawn as a link: an owner-drawn button, so Tab reaches it and
// Space and Enter press it.
#include <windows.h>

#include <string_view>

namespace vardigo::win32 {

inline constexpr DWORD kLinkStyle = WS_TABSTOP | BS_OWNERDRAW;

// As the label was laid out: blue, underlined (`font`), centred on white; the
// focus rectangle only while the keyboard is in use.
void DrawLink(const DRAWITEMSTRUCT& item, std::wstring_view text, HFONT font, HBRUSH white);

// The hand over the link, as over a link anywhere.
void SetLinkCursor();

}  // namespace vardigo::win32

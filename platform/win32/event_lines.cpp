#include "platform/win32/event_lines.h"

#include <algorithm>

#include "platform/win32/dpi.h"
#include "platform/win32/text.h"

namespace vardigo::win32 {

void EventLines::Attach(HWND list, int dpi) {
  list_ = list;
  dpi_ = dpi;
  widest_ = 0;
}

void EventLines::Append(std::string_view text) {
  const std::wstring wide = Widen(text);
  SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  if (const int width = Width(wide.c_str(), static_cast<int>(wide.size())); width > widest_) {
    SetRange(width);
  }
  if (IsWindowVisible(list_)) ShowNewest();
}

void EventLines::Clear() {
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  SetRange(0);
}

void EventLines::Measure(int dpi) {
  dpi_ = dpi;
  int widest = 0;
  const auto count = SendMessageW(list_, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const auto length = SendMessageW(list_, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < 0) continue;
    std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
    widest = std::max(widest, Width(line.data(), static_cast<int>(length)));
  }
  SetRange(widest);
}

void EventLines::ShowNewest() {
  const auto count = SendMessageW(list_, LB_GETCOUNT, 0, 0);
  if (count > 0) SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
}

// The text in the list's font, with the margins the list box draws beside it.
int EventLines::Width(const wchar_t* text, int length) const {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
  return TextWidth(list_, font, text, length) + Px(90, dpi_);
}

void EventLines::SetRange(int width) {
  widest_ = width;
  SendMessageW(list_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

}  // namespace vardigo::win32

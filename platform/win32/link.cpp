#include "platform/win32/link.h"

namespace vardigo::win32 {

void DrawLink(const DRAWITEMSTRUCT& item, std::wstring_view text, HFONT font, HBRUSH white) {
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  FillRect(dc, &rect, white);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 255));
  constexpr UINT kFormat = DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;
  const int length = static_cast<int>(text.size());
  DrawTextW(dc, text.data(), length, &rect, kFormat);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT bounds = item.rcItem;
    DrawTextW(dc, text.data(), length, &bounds, kFormat | DT_CALCRECT);
    const int shift = ((item.rcItem.right - item.rcItem.left) - (bounds.right - bounds.left)) / 2;
    OffsetRect(&bounds, shift, 0);
    IntersectRect(&bounds, &bounds, &item.rcItem);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &bounds);
  }
  SelectObject(dc, old);
}

void SetLinkCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

}  // namespace vardigo::win32

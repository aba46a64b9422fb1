#pragma once
// The event list's lines in its list box: the sideways scroll range as wide
// as the widest line needs in the list's font, and the newest line the one
// in view and the one the arrow keys start from.
#include <windows.h>

#include <string_view>

namespace vardigo::win32 {

class EventLines {
 public:
  // The list box, made at `dpi`; none once it is gone.
  void Attach(HWND list, int dpi);
  // A new last line, in view at once while the list is shown.
  void Append(std::string_view text);
  void Clear();
  // The list box in another font: every line measured again.
  void Measure(int dpi);
  // The newest line selected, so it is in view and a screen reader reads it.
  void ShowNewest();

 private:
  int Width(const wchar_t* text, int length) const;
  void SetRange(int width);

  HWND list_ = nullptr;
  int dpi_ = 96;
  int widest_ = 0;
};

}  // namespace vardigo::win32

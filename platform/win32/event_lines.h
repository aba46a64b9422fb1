#pragma once
// The event list's lines in its list box, and the sideways scroll range as
// wide as the widest line needs in the list's font.
#include <windows.h>

#include <string>
#include <string_view>

namespace vardigo::win32 {

class EventLines {
 public:
  // The list box, made at `dpi`; none once it is gone.
  void Attach(HWND list, int dpi);
  // A new last line.
  void Append(std::string_view text);
  void Clear();
  // The list box in another font: every line measured again.
  void Measure(int dpi);

 private:
  int Width(const std::wstring& text) const;
  void SetRange(int width);

  HWND list_ = nullptr;
  int dpi_ = 96;
  int widest_ = 0;
};

}  // namespace vardigo::win32

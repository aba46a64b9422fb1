#include "platform/long_path.h"

namespace vardigo::platform {

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    units += byte >= 0xF0 ? 2 : 1;        // four bytes: a surrogate pair
  }
  return units;
}

std::string LookupForm(std::string_view path) {
  if (Utf16Length(path) < kMaxPath || path.starts_with("\\\\?\\")) return std::string(path);
  if (path.starts_with("\\\\")) return "\\\\?\\UNC\\" + std::string(path.substr(2));
  return "\\\\?\\" + std::string(path);
}

}  // namespace vardigo::platform

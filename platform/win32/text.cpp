#include "platform/win32/text.h"

#include <windows.h>

#include "platform/long_path.h"

namespace vardigo::win32 {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

std::wstring SystemPath(std::string_view path) {
  static_assert(platform::kMaxPath == MAX_PATH);
  return Widen(platform::LookupForm(path));
}

std::string RefusalText(unsigned long error) {
  return error == ERROR_SUCCESS ? std::string("Windows gave no reason.") : SystemMessage(error);
}

std::string SystemMessage(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // When the lookup fails, n is 0 and text is null; the message is then empty and the numbered
  // fallback answers.
  std::wstring message(text ? text : L"", n);
  if (text) LocalFree(text);
  const auto end = message.find_last_not_of(L" \t\r\n");
  message.erase(end == std::wstring::npos ? 0 : end + 1);
  if (message.empty()) return "Windows error " + std::to_string(error) + ".";
  return Narrow(message);
}

}  // namespace vardigo::win32

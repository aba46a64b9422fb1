#pragma once
#include "platform/file_system.h"

namespace vardigo::win32 {

// kernel32's directory lookups.
class Win32FileSystem final : public platform::FileSystem {
 public:
  std::string DirEntry(std::string_view path, std::uint32_t mask) override;
  SearchHandle FindFirst(std::string_view path, platform::FindData& data) override;
  void FindClose(SearchHandle search) override;
  platform::SystemTime ToSystemTime(const platform::FileTime& time) override;
};

}  // namespace vardigo::win32

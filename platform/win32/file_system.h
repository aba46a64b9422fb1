#pragma once
#include "platform/file_system.h"

namespace vardigo::win32 {

// kernel32's directory lookups, through the wide API: any name Windows can
// hold is looked up as it is, whatever the ANSI code page. Times come back
// already as UTC calendar fields.
class Win32FileSystem final : public platform::FileSystem {
 public:
  platform::Entry Lookup(std::string_view path, std::uint32_t mask) override;
  // As NTFS compares names: letter case aside, by Windows' own case table.
  bool SamePath(std::string_view a, std::string_view b) const override;
};

}  // namespace vardigo::win32

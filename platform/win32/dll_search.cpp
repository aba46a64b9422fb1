#include "platform/win32/dll_search.h"

#include <windows.h>

#include "platform/win32/entry_points.h"

namespace vardigo::win32 {

bool LoadDllsFromSystemFolderOnly() {
  const auto set = SetDefaultDllDirectoriesEntry();
  if (set && set(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  SetDllDirectoryW(L"");  // there, at least drop the current directory
  return false;
}

}  // namespace vardigo::win32

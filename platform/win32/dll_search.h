#pragma once
// Where Windows may look for a DLL the process loads by name.

namespace vardigo::win32 {

// Windows looks for a DLL that is not a known DLL beside the .exe first, and
// a tray tool is often started from a downloads folder: only the system
// folder is searched from now on (true). Where Windows cannot do that
// (Windows 7 without KB2533623), the current folder at least is left out of
// the search (false).
bool LoadDllsFromSystemFolderOnly();

}  // namespace vardigo::win32

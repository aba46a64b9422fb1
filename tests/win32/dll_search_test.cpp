// The DLL search guarded on a Windows without SetDefaultDllDirectories
// (Windows 7 without its update). Wine always has the entry, so this
// program's import of GetProcAddress, which the Win32 layer linked into it
// looks entries up through, says it has none; and its import of
// SetDllDirectoryW tells what the guard asked for instead. Wine keeps the
// current folder in the search after SetDllDirectoryW(L""), where Windows
// leaves it out, so under Wine only the call can be seen, not its effect.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "import_hook.h"
#include "platform/win32/dll_search.h"

namespace {

using namespace vardigo;

using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFn realGetProcAddress = nullptr;
int askedForTheEntry = 0;

FARPROC WINAPI WithoutTheEntry(HMODULE module, LPCSTR name) {
  if (!IS_INTRESOURCE(name) && std::strcmp(name, "SetDefaultDllDirectories") == 0) {
    ++askedForTheEntry;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return realGetProcAddress(module, name);
}

// Each folder the DLL search was handed: nullopt for none (the default
// search again), "" for none and not the current folder either.
using SetDllDirectoryWFn = BOOL(WINAPI*)(LPCWSTR);
SetDllDirectoryWFn realSetDllDirectory = nullptr;
std::vector<std::optional<std::wstring>> dllDirectories;

BOOL WINAPI RecordedSetDllDirectory(LPCWSTR folder) {
  dllDirectories.push_back(folder ? std::optional<std::wstring>(folder) : std::nullopt);
  return realSetDllDirectory(folder);
}

TEST(DllSearch, WithoutSetDefaultDllDirectoriesTheCurrentFolderIsTakenOutOfTheSearch) {
  {
    const test::ImportHook lookup("kernel32.dll", "GetProcAddress",
                                  reinterpret_cast<const void*>(&WithoutTheEntry));
    const test::ImportHook folder("kernel32.dll", "SetDllDirectoryW",
                                  reinterpret_cast<const void*>(&RecordedSetDllDirectory));
    ASSERT_TRUE(lookup.Hooked()) << "this program does not import GetProcAddress from kernel32";
    ASSERT_TRUE(folder.Hooked()) << "this program does not import SetDllDirectoryW from kernel32";
    realGetProcAddress = lookup.Real<GetProcAddressFn>();
    realSetDllDirectory = folder.Real<SetDllDirectoryWFn>();
    EXPECT_FALSE(win32::LoadDllsFromSystemFolderOnly()) << "it found an entry that is not there";
  }
  EXPECT_EQ(askedForTheEntry, 1);
  EXPECT_EQ(dllDirectories, (std::vector<std::optional<std::wstring>>{std::wstring()}))
      << "the current folder is not taken out of the DLL search";
  SetDllDirectoryW(nullptr);  // the default search again for the tests after this one
}

}  // namespace

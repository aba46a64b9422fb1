// Vardigo.exe's version resource as Explorer's Details tab reads it: the
// project's version (CMake's, the one the release zip is named after) and
// the copyright of the Vardigo authors; and the manifest's assembly version,
// the same number.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Looks beside the test program: the running module's path is cut after its last slash, so
// C:\out\tests.exe gives C:\out\Vardigo.exe.
std::wstring VardigoExe() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring exe = self;
  return exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"Vardigo.exe";
}

// Widens char by char with no code page, which holds for plain ASCII such as a version number.
std::wstring Widen(const char* text) { return std::wstring(text, text + strlen(text)); }

// FILEVERSION, all four parts, as the version resource holds it.
std::string FixedFileVersion(const std::wstring& exe) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  std::vector<BYTE> info(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The zero size is tested first, so the later calls never get an empty buffer. The root block's
  // pointer lands inside info and is good no longer than info lives.
  if (size == 0 || !GetFileVersionInfoW(exe.c_str(), 0, size, info.data()) ||
      !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    return "(no version resource)";
  }
  // Each DWORD packs two parts, high word first: 0x00010002 and 0x00030000 read as 1.2.3.0.
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}

// The version of the assembly the manifest resource names first: Vardigo's
// own, before the common controls it depends on.
std::string ManifestVersion(const std::wstring& exe) {
  // Mapped as data: no code of the program runs, yet its resources can be read.
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return "(not loaded)";
  std::string version = "(no manifest)";
  if (HRSRC found = FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST)) {
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // Resource bytes carry no promised NUL, so the length comes from SizeofResource.
    const std::string text(bytes, SizeofResource(module, found));
    const auto identity = text.find("<assemblyIdentity");
    // Searching from the identity skips the version of an XML declaration above it. The 9 below is
    // the length of the searched text, its quote included.
    const auto start = text.find("version=\"", identity);
    const auto end = text.find('"', start + 9);
    // A missing start makes start + 9 wrap round, so all three positions are checked before use.
    // The attribute must also come before the element closes, or a later element's version would
    // be taken.
    if (identity != std::string::npos && start != std::string::npos && end != std::string::npos &&
        start < text.find("/>", identity)) {
      version = text.substr(start + 9, end - start - 9);
    }
  }
  FreeLibrary(module);
  return version;
}

TEST(VersionInfo, CarriesTheProjectVersionAndTheAuthorsCopyright) {
  const std::wstring exe = VardigoExe();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version resource in Vardigo.exe: error " << GetLastError();
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const std::wstring version = Widen(VARDIGO_VERSION);
  // Three parts only, to match VARDIGO_VERSION; the manifest test covers the fourth.
  const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, version);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

  // In the path, 0409 is US English and 04B0 is code page 1200, Unicode. A string missing under
  // that pair comes back as (none), which fails the checks below instead of reading through null.
  const auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT chars = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &chars) ||
        !value) {
      return std::wstring(L"(none)");
    }
    return std::wstring(value);
  };
  EXPECT_EQ(text(L"FileVersion"), version);
  EXPECT_EQ(text(L"ProductVersion"), version);
  EXPECT_EQ(text(L"OriginalFilename"), L"Vardigo.exe");
  const std::wstring copyright = text(L"LegalCopyright");
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(copyright.rfind(L"Copyright (c) ", 0), 0u) << testing::PrintToString(copyright);
  const std::wstring holder = L" the Vardigo authors";
  // The size is tested first, since a shorter text would make the subtraction wrap.
  EXPECT_TRUE(copyright.size() > holder.size() &&
              copyright.compare(copyright.size() - holder.size(), holder.size(), holder) == 0)
      << "held by the authors, no person named: " << testing::PrintToString(copyright);
}

TEST(VersionInfo, TheManifestNamesTheSameVersionAsTheVersionResource) {
  const std::wstring exe = VardigoExe();
  // The manifest's version has four parts, so a project version of 1.2.3 is expected as 1.2.3.0.
  EXPECT_EQ(ManifestVersion(exe), std::string(VARDIGO_VERSION) + ".0");
  EXPECT_EQ(ManifestVersion(exe), FixedFileVersion(exe));
}

}  // namespace

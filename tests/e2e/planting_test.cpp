// A DLL planted beside Vardigo.exe under a system DLL's name never runs
// inside it, even with the loader told to prefer the one in the program's
// folder (native before builtin, the order Windows itself uses for a DLL that
// is not a known DLL). The planted DLL leaves a marker when loaded; a program
// without the guard, started the same way, shows that it would be.
#include "driver.h"  // <windows.h> before <psapi.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>

namespace e2e {
namespace {

using Names = std::vector<std::wstring>;

const Names kPlanted = {L"uxtheme.dll", L"version.dll"};

std::wstring BesideThisProgram(const std::wstring& name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path = self;
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

std::wstring Lower(std::wstring text) {
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// A fresh folder under the temporary folder, removed with its files.
class Folder {
 public:
  explicit Folder(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    for (int attempt = 0; path_.empty(); ++attempt) {
      if (attempt == 100) Fail(L"cannot make a folder under " + std::wstring(temp));
      const std::wstring candidate =
          std::wstring(temp) + L"vardigo-" + name + L"-" + std::to_wstring(GetCurrentProcessId()) +
          L"-" + std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(attempt);
      if (CreateDirectoryW(candidate.c_str(), nullptr)) path_ = candidate;
    }
  }
  ~Folder() {
    for (const std::wstring& name : Files()) DeleteFileW(Path(name).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::wstring& Path() const { return path_; }
  std::wstring Path(const std::wstring& name) const { return path_ + L"\\" + name; }

  void CopyIn(const std::wstring& from, const std::wstring& name) const {
    if (!CopyFileW(from.c_str(), Path(name).c_str(), TRUE)) {
      Fail(L"cannot copy " + from + L" to " + Path(name) + L" (error " +
           std::to_wstring(GetLastError()) + L")");
    }
  }

  // File names, in lower case and sorted.
  Names Files() const {
    Names names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Path(L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        names.push_back(Lower(found.cFileName));
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::wstring path_;
};

// Tells Wine to load the planted DLLs' names from the program's folder first
// (native, then builtin) in every process of program `exe`, as
// WINEDLLOVERRIDES="uxtheme,version=n,b" would; Wine reads that variable
// from the Unix environment only, which a Win32 parent cannot set for its
// child. Elsewhere than under Wine the key means nothing, and the order is
// Windows' own anyway.
class PreferDllsBeside {
 public:
  explicit PreferDllsBeside(const std::wstring& exe)
      : app_(L"Software\\Wine\\AppDefaults\\" + exe), key_(app_ + L"\\DllOverrides") {
    createdApp_ = Create(app_);
    createdKey_ = Create(key_);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
      Fail(L"cannot open HKCU\\" + key_);
    }
    const std::wstring order = L"native,builtin";
    for (const std::wstring& dll : kPlanted) {
      const std::wstring name = dll.substr(0, dll.find(L'.'));
      RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(order.c_str()),
                     static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t)));
      names_.push_back(name);
    }
    RegCloseKey(key);
  }
  ~PreferDllsBeside() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      for (const std::wstring& name : names_) RegDeleteValueW(key, name.c_str());
      RegCloseKey(key);
    }
    if (createdKey_) RegDeleteKeyW(HKEY_CURRENT_USER, key_.c_str());
    if (createdApp_) RegDeleteKeyW(HKEY_CURRENT_USER, app_.c_str());
  }
  PreferDllsBeside(const PreferDllsBeside&) = delete;
  PreferDllsBeside& operator=(const PreferDllsBeside&) = delete;

 private:
  // Whether the key is new.
  static bool Create(const std::wstring& path) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS) {
      Fail(L"cannot create HKCU\\" + path);
    }
    RegCloseKey(key);
    return disposition == REG_CREATED_NEW_KEY;
  }

  std::wstring app_, key_;
  bool createdApp_ = false, createdKey_ = false;
  Names names_;
};

// The planted DLLs leave their markers in `markers`.
Names PlantingEnvironment(const Folder& markers) {
  return {L"VARDIGO_PLANT_MARKERS=" + markers.Path()};
}

// Runs `exe` to its end; returns its exit code.
DWORD RunToEnd(const std::wstring& exe, const Names& environment) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  std::wstring block = EnvironmentWith(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &process)) {
    Fail(L"cannot start " + exe + L" (error " + std::to_wstring(GetLastError()) + L")");
  }
  CloseHandle(process.hThread);
  const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &code);
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  if (!ended) Fail(exe + L" did not end within 30 s");
  return code;
}

// Paths of the modules loaded in process `pid`, in lower case.
Names ModulesOf(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) Fail(L"cannot open process " + std::to_wstring(pid));
  std::vector<HMODULE> modules(512);
  DWORD needed = 0;
  const bool listed = EnumProcessModules(
      process, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed);
  Names paths;
  if (listed) {
    modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
    for (HMODULE module : modules) {
      wchar_t path[MAX_PATH] = {};
      if (GetModuleFileNameExW(process, module, path, MAX_PATH)) paths.push_back(Lower(path));
    }
  }
  CloseHandle(process);
  if (!listed) Fail(L"cannot list the modules of process " + std::to_wstring(pid));
  return paths;
}

std::wstring Joined(const Names& names) {
  std::wstring all;
  for (const std::wstring& name : names) all += L"\n  " + name;
  return all;
}

TEST(Planting, NoDllBesideVardigoRunsInsideItAndItStillWorks) {
  // The folder a user downloaded Vardigo.exe into, with DLLs planted beside it.
  Folder downloads(L"plant");
  downloads.CopyIn(BesideThisProgram(L"Vardigo.exe"), L"Vardigo.exe");
  downloads.CopyIn(BesideThisProgram(L"plant_probe.exe"), L"plant_probe.exe");
  for (const std::wstring& dll : kPlanted) downloads.CopyIn(BesideThisProgram(L"plant.dll"), dll);

  const PreferDllsBeside probeOverrides(L"plant_probe.exe");
  const PreferDllsBeside vardigoOverrides(L"Vardigo.exe");

  // Without the guard the planted DLLs are taken: the setup can tell.
  Folder probeMarkers(L"plant-probe");
  EXPECT_EQ(RunToEnd(downloads.Path(L"plant_probe.exe"), PlantingEnvironment(probeMarkers)), 0u);
  ASSERT_EQ(probeMarkers.Files(), kPlanted)
      << "the planted DLLs did not load into a program without the guard";

  Folder markers(L"plant-vardigo");
  // The markers are counted however the run ends: a planted DLL may well keep
  // Vardigo from starting at all.
  try {
    FixtureFolder files(1000, 200);
    Vardigo app(downloads.Path(L"Vardigo.exe"), PlantingEnvironment(markers));

    // It works: the chooser, Start at 1 s, and an alert for a change.
    app.Choose(files.Program());
    app.WaitForText(form1::Location, files.Folder());
    app.SetText(form1::scaninterval, L"1");
    app.Click(form1::Command2);
    app.WaitForText(form1::Command2, text::kStop);
    // Flip the read-only tag until a flip is reported.
    std::wstring reported;
    bool readOnly = false;
    for (int flip = 0; reported.empty(); ++flip) {
      if (flip == 4) Fail(L"no change was reported: the checking does not run");
      readOnly = !readOnly;
      SetReadOnly(files.Program(), readOnly);
      if (app.BoxWithin(2500ms)) reported = app.AnswerBox(text::kAttackTitle);
    }
    EXPECT_EQ(reported, readOnly ? text::kProgram.readOnlyAdded : text::kProgram.readOnlyRemoved);
    app.WaitForEventLines({reported});

    // Every module it loaded comes from elsewhere, and the common controls
    // are still version 6, which the manifest asks for.
    const Names modules = ModulesOf(app.Pid());
    const std::wstring own = Lower(downloads.Path() + L"\\");
    const std::wstring exe = Lower(downloads.Path(L"Vardigo.exe"));
    for (const std::wstring& module : modules) {
      EXPECT_TRUE(module.rfind(own, 0) != 0 || module == exe)
          << "loaded from its folder: " << Utf8(module);
    }
    EXPECT_TRUE(std::any_of(
        modules.begin(), modules.end(),
        [](const std::wstring& module) {
          return module.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.") !=
                     std::wstring::npos &&
                 module.ends_with(L"\\comctl32.dll");
        }))
        << "no comctl32.dll of version 6 among:" << Utf8(Joined(modules));
  } catch (const std::exception& failure) {
    ADD_FAILURE() << failure.what();
  }
  // After its end, so a DLL loaded late is counted too.
  EXPECT_EQ(markers.Files(), Names{}) << "planted DLLs ran inside Vardigo";
}

}  // namespace
}  // namespace e2e

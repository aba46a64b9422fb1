// The chooser as Vardigo opens it, on the real dialog: its title, the
// folder it starts in, the one pattern of its filter and what that pattern
// lists, and a name that is not there refused inside it.
#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

using Names = std::vector<std::wstring>;

BOOL CALLBACK CollectAll(HWND window, LPARAM found) {
  reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

HWND ChildOfClass(HWND parent, const wchar_t* cls) {
  std::vector<HWND> children;
  EnumChildWindows(parent, &CollectAll, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    if (ClassOf(child) == cls) return child;
  }
  return nullptr;
}

// The names a list view of another process shows: its messages carry
// pointers that the system does not carry across, so the record and the
// text live in that process.
Names Listed(HWND view) {
  DWORD pid = 0;
  GetWindowThreadProcessId(view, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process)
    Fail(L"cannot reach the chooser's process: error " + std::to_wstring(GetLastError()));
  constexpr int kChars = MAX_PATH;
  auto* remote = static_cast<BYTE*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + kChars * 2,
                                                   MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  Names names;
  const auto count = SendMessageW(view, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; remote && i < count; ++i) {
    LVITEMW item{};
    item.cchTextMax = kChars;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    wchar_t text[kChars] = {};
    if (!WriteProcessMemory(process, remote, &item, sizeof item, nullptr) ||
        !SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(remote)) ||
        !ReadProcessMemory(process, remote + sizeof(LVITEMW), text, sizeof text - 2, nullptr)) {
      continue;
    }
    names.emplace_back(text);
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  std::sort(names.begin(), names.end());
  return names;
}

// What a folder shows through the pattern as Windows matches it: every
// folder in it, and the files the pattern takes; hidden ones neither.
Names MatchedIn(const std::wstring& folder, const wchar_t* pattern) {
  Names names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        PathMatchSpecW(name.c_str(), pattern)) {
      names.push_back(name);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::wstring Joined(const Names& names) {
  std::wstring all;
  for (const auto& name : names) all += (all.empty() ? L"" : L", ") + name;
  return L"[" + all + L"]";
}

class Chooser : public testing::Test {
 protected:
  HWND View() {
    HWND view = ChildOfClass(chooser_, L"SysListView32");
    if (!view) Fail(L"the chooser shows no list of files");
    return view;
  }
  // The list as the chooser fills it, once it holds what `expected` holds.
  void WaitForListing(const Names& expected, const std::wstring& where) {
    Names seen;
    WaitUntil([&] { return (seen = Listed(View())) == expected; }, kWindowWait,
              L"the chooser did not list " + Joined(expected) + L" in " + where + L" (it lists " +
                  Joined(seen) + L")");
  }
  void Open(const std::wstring& typed) {
    SendMessageW(FileNameEdit(chooser_), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    PostMessageW(FindDescendant(chooser_, IDOK, L"Button"), BM_CLICK, 0, 0);
  }

  FixtureFolder files_{1000, 200};
  Vardigo app_;
  HWND chooser_ = app_.WaitForChooser();
};

TEST_F(Chooser, StartsInProgramFilesAndListsWhatItsOnePatternMatches) {
  EXPECT_EQ(TextOf(chooser_), text::kChooserTitle);
  EXPECT_EQ(TextOf(FileNameEdit(chooser_)), text::kChooserFileName);

  // The type box holds one entry, the description with its blanks.
  HWND types = FindDescendant(chooser_, 0x470, L"ComboBox");
  ASSERT_NE(types, nullptr) << "the chooser has no file-type box (cmb1)";
  ASSERT_EQ(SendMessageW(types, CB_GETCOUNT, 0, 0), 1);
  wchar_t type[64] = {};
  SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(type));
  EXPECT_EQ(std::wstring(type), L"Ad-Aware Executable ");

  wchar_t programFiles[MAX_PATH] = {};
  ExpandEnvironmentStringsW(L"%SystemDrive%\\Program Files\\", programFiles, MAX_PATH);
  WaitForListing(MatchedIn(programFiles, L"Ad-aware.exe"), programFiles);

  // Another case of the name matches; another name does not. (Windows keeps
  // one file of both names; Linux, under Wine, two.)
  MakeFile(files_.Folder() + L"ad-aware.EXE", 10, kOriginalStamp);
  MakeFile(files_.Folder() + L"other.exe", 10, kOriginalStamp);
  Open(files_.Folder());
  const Names matched = MatchedIn(files_.Folder(), L"Ad-aware.exe");
  ASSERT_FALSE(matched.empty());
  EXPECT_EQ(std::count(matched.begin(), matched.end(), L"other.exe"), 0);
  WaitForListing(matched, files_.Folder());
}

// A name that is not there: the chooser says so itself and stays open, and a
// name that is, chosen then, is taken.
TEST_F(Chooser, RefusesANameThatIsNotThereAndStaysOpen) {
  Open(files_.Folder() + L"Ad-aware-not-here.exe");
  HWND told = nullptr;
  WaitUntil(
      [&] {
        told = nullptr;
        for (HWND w = GetTopWindow(nullptr); w && !told; w = GetWindow(w, GW_HWNDNEXT)) {
          if (ClassOf(w) == L"#32770" && GetWindow(w, GW_OWNER) == chooser_ && IsWindowVisible(w)) {
            told = w;
          }
        }
        return told != nullptr;
      },
      kBoxWait, L"the chooser did not refuse a name that is not there");
  PostMessageW(FindDescendant(told, IDOK, L"Button"), BM_CLICK, 0, 0);
  WaitUntil([&] { return !IsVisible(told); }, kWindowWait, L"the chooser's box stayed");
  EXPECT_TRUE(IsVisible(chooser_)) << "the chooser closed on a name that is not there";
  EXPECT_EQ(app_.Text(form1::Location), L"");

  app_.Choose(files_.Program());
  app_.WaitForText(form1::Location, files_.Folder());
}

}  // namespace
}  // namespace e2e

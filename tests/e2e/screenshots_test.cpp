// Not a check: a tour that stops at the states the README shows, so that
// scripts/screenshots.sh can photograph them. Disabled, so ctest never runs it.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

// Tells the script where to look ("<name>.ready" holds x y w h on the
// screen) and waits until it has taken the picture ("<name>.done").
void Shot(const std::wstring& dir, const std::wstring& name, std::initializer_list<HWND> windows) {
  RECT all{};
  bool first = true;
  for (HWND w : windows) {
    RECT r;
    GetWindowRect(w, &r);
    if (first) {
      all = r;
      first = false;
    } else {
      UnionRect(&all, &all, &r);
    }
  }
  constexpr int kMargin = 12;
  const std::wstring ready = dir + L"\\" + name + L".ready";
  const std::string rect = std::to_string(all.left - kMargin) + ' ' +
                           std::to_string(all.top - kMargin) + ' ' +
                           std::to_string(all.right - all.left + 2 * kMargin) + ' ' +
                           std::to_string(all.bottom - all.top + 2 * kMargin) + '\n';
  HANDLE out = CreateFileW((ready + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(out, rect.data(), static_cast<DWORD>(rect.size()), &written, nullptr);
  CloseHandle(out);
  MoveFileExW((ready + L".tmp").c_str(), ready.c_str(), MOVEFILE_REPLACE_EXISTING);
  const std::wstring done = dir + L"\\" + name + L".done";
  WaitUntil([&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 60s,
            L"no picture of " + name);
}

// A stand-in Ad-Aware where a user's would be, so the pictures show a path a
// user knows; what the tour made is removed again, folders it found are left.
class UsersInstall {
 public:
  UsersInstall() {
    std::wstring path;
    for (const wchar_t* part : {L"C:\\Program Files\\", L"Ad-Aware\\"}) {
      path += part;
      if (CreateDirectoryW(path.c_str(), nullptr)) made_.push_back(path);
    }
    folder_ = path;
    MakeFile(Program(), 1000, kOriginalStamp);
    MakeFile(Reference(), 200, kOriginalStamp);
  }
  ~UsersInstall() {
    for (const std::wstring& file : {Program(), Reference()}) {
      SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(file.c_str());
    }
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) RemoveDirectoryW(it->c_str());
  }
  UsersInstall(const UsersInstall&) = delete;
  UsersInstall& operator=(const UsersInstall&) = delete;

  const std::wstring& Folder() const { return folder_; }
  std::wstring Program() const { return folder_ + L"Ad-aware.exe"; }
  std::wstring Reference() const { return folder_ + L"reflist.sig"; }

 private:
  std::wstring folder_;
  std::vector<std::wstring> made_;
};

std::wstring ShotsFolder() {
  wchar_t dir[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"VARDIGO_SHOTS", dir, MAX_PATH) == 0) {
    Fail(L"set VARDIGO_SHOTS to the folder for the markers");
  }
  return dir;
}

// Started, chosen, checking every second: the main window as a user sees it.
void ChooseAndStart(
    Vardigo& app, const UsersInstall& files, const std::function<void()>& beforeStart = [] {}) {
  app.Choose(files.Program());
  app.WaitForText(form1::Location, files.Folder());
  beforeStart();
  app.SetText(form1::scaninterval, L"1");
  app.Click(form1::Command2);
  app.WaitForText(form1::Command2, text::kStop);
  app.ExpectNoBoxFor(2500ms);
}

// The reference file rewritten and the program file made read-only: four
// boxes, the first of them given to `first` before it is answered; then Stop
// shows the event list with the four lines.
HWND FourAlertsThenStop(
    Vardigo& app, const UsersInstall& files,
    const std::function<void(const Box&)>& first = [](const Box&) {}) {
  const std::wstring& attack = text::kAttackTitle;
  ReplaceWith(files.Reference(), 300, kChangedStamp);
  Box size = app.WaitForBox(attack);
  first(size);
  app.Answer(size);
  app.AnswerBox(attack);
  app.AnswerBox(attack);
  SetReadOnly(files.Program(), true);
  app.AnswerBox(attack);

  app.Click(form1::Command2);
  app.WaitForText(form1::Command2, text::kStart);
  WaitUntil([&] { return IsVisible(app.Events()); }, kWindowWait, L"the event list");
  app.WaitForEventLines({text::kReference.size, text::kReference.creation,
                         text::kReference.modified, text::kProgram.readOnlyAdded});
  SetReadOnly(files.Program(), false);
  return app.Events();
}

TEST(DISABLED_Screenshots, Tour) {
  const std::wstring dir = ShotsFolder();
  UsersInstall files;
  Vardigo app;
  ChooseAndStart(app, files, [&] { Shot(dir, L"main-window", {app.Main()}); });
  HWND events =
      FourAlertsThenStop(app, files, [&](const Box& box) { Shot(dir, L"alert", {box.hwnd}); });
  Shot(dir, L"event-list", {events});
}

// The DPI the prefix was set to, as this driver (DPI aware) sees it.
int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Run in a prefix set to 192 dpi: the event list twice as large.
TEST(DISABLED_Screenshots, At192Dpi) {
  const std::wstring dir = ShotsFolder();
  ASSERT_EQ(ScreenDpi(), 192) << "the prefix is not set to 192 dpi";

  UsersInstall files;
  Vardigo app;
  ChooseAndStart(app, files);
  HWND events = FourAlertsThenStop(app, files);
  // The caption grows with the DPI. Its close button does not under Wine,
  // which draws a tool window's at 11 x 11 whatever the DPI; Windows scales it.
  EXPECT_GE(GetSystemMetrics(SM_CYSMCAPTION), 2 * 15) << "the caption is not drawn for 192 dpi";
  Shot(dir, L"event-list-192dpi", {events});
}

// Run in a prefix set to 144 dpi, the usual laptop's 150 %: the main window
// as a user starts it.
TEST(DISABLED_Screenshots, At144Dpi) {
  const std::wstring dir = ShotsFolder();
  ASSERT_EQ(ScreenDpi(), 144) << "the prefix is not set to 144 dpi";

  UsersInstall files;
  Vardigo app;
  ChooseAndStart(app, files, [&] { Shot(dir, L"main-window-144dpi", {app.Main()}); });
}

}  // namespace
}  // namespace e2e

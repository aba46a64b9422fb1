#pragma once
// The whole ui on the fake platform, wired by the program's own wiring.
#include <algorithm>
#include <map>
#include <string>

#include "platform/fake/fake_platform.h"
#include "ui/layout.h"
#include "ui/program.h"

namespace vardigo::test {

inline constexpr const char* kProgram = "C:\\AW\\Ad-aware.exe";
inline constexpr const char* kReference = "C:\\AW\\reflist.sig";

// A plain file entry: 1000 bytes, written on 5 March 2002.
inline platform::FileProps PlainFile() {
  platform::FileProps d;
  d.attributes = platform::attr::kArchive;
  d.created = {2002, 3, 1, 8, 0, 0};
  d.lastWritten = {2002, 3, 5, 9, 7, 3};
  d.size = 1000;
  return d;
}

// The names the journal gives the main window's controls.
inline std::map<int, std::string> Form1Names() {
  using namespace ui::form1;
  return {{Location, "Location"},         {Command4, "Command4"}, {Label1, "Label1"},
          {scaninterval, "scaninterval"}, {Label2, "Label2"},     {Command2, "Command2"},
          {Command3, "Command3"},         {Command1, "Command1"}};
}

// The tooltip up to and including its NUL, as the shell shows it.
inline std::string TipText(const platform::NotifyIconData& icon) {
  const auto nul = std::find(icon.szTip.begin(), icon.szTip.end(), '\0');
  return std::string(icon.szTip.begin(), nul == icon.szTip.end() ? nul : nul + 1);
}

struct Rig {
  fake::Journal journal;
  fake::FakeFileSystem files;
  fake::FrontRecord front;
  fake::FakeBoxes boxes{journal, front};
  fake::FakeChooser dialog{journal, ui::kDialogSettings};
  fake::FakeTimer timer{journal};
  fake::FakeFolderWatch folderWatch;
  fake::FakeTray tray{journal};
  fake::FakeMainWindow window{journal, front, ui::kForm1Spec, Form1Names()};
  fake::FakeListWindow listWindow{journal, front};
  fake::FakeRandom random;
  fake::FakeProcess process{journal};
  ui::Program program{
      {files, boxes, dialog, timer, folderWatch, tray, window, listWindow, random, process}};
  engine::Ticker& Timer1 = program.Timer1;
  ui::Form2& form2 = program.form2;
  ui::Form1& form1 = program.form1;
  engine::WatchState& state = program.state;
  platform::NotifyIconData& trayIcon = program.trayIcon;

  // Both watched files present, the program started and the file chosen.
  void LoadWith(const std::string& path = kProgram) {
    dialog.Answer(platform::ChooserResult::Ok, path);
    program.Start();
  }
  void PutBothFiles() {
    files.Put(kProgram, PlainFile());
    files.Put(kReference, PlainFile());
  }
  void Click(int control) { form1.OnClick(control); }
  std::string Caption() const { return window.Text(ui::form1::Command2); }
  // The window of ours a key goes to: the one in front, if it is shown.
  std::string Keys() const {
    if (front.window == "window" && window.visible) return "window";
    if (front.window == "list" && listWindow.visible) return "list";
    return {};
  }
  // The ticker fires only when it would on Windows.
  bool Tick() {
    if (!Timer1.Ticking()) return false;
    Timer1.TimerFired();
    return true;
  }
  // Something changes in `folder`; then the message loop runs until nothing
  // is left to deliver: the notification, then the settle timer, on a clock
  // that moves only with it.
  void Change(const std::string& folder = "C:\\AW\\") {
    folderWatch.Change(folder);
    RunLoop();
  }
  void RunLoop() { fake::RunLoop(timer, folderWatch); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.shown) texts.push_back(b.text);
    return texts;
  }
};

}  // namespace vardigo::test

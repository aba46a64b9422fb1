// Every text the user reads, written out as a literal: the code's own tables
// are never compared with themselves, so a typo anywhere turns a test red.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ending.h"
#include "engine/file_check.h"
#include "rig.h"

namespace {

using namespace vardigo;
using engine::WatchedFile;
using platform::BoxStyle;
using test::kProgram;
using test::Rig;

// Makes the check of `file` raise exactly one alert; returns its text.
std::string RaiseOne(WatchedFile file, const std::function<void(platform::FileProps&)>& base,
                     const std::function<void(fake::FakeFileSystem&)>& change) {
  // Attacks and deletions go into one list, so the size check at the end counts alerts of either
  // kind.
  struct Recorder : engine::Reporter {
    std::vector<std::string> texts;
    bool ReportAttack(std::string_view text) override { return texts.emplace_back(text), true; }
    bool ReportDeletion(std::string_view text) override { return texts.emplace_back(text), true; }
  } reports;
  fake::FakeFileSystem fs;
  engine::WatchState state;
  // The entry is put and changed only at this path, also when `file` is the reference; one set of
  // edits serves both checks.
  state.WatchPath = kProgram;
  platform::FileProps entry = test::PlainFile();
  // Applied before the file is put, so the baseline already has the altered property. A tag's
  // removal can only be told if the first check saw the tag.
  base(entry);
  fs.Put(kProgram, entry);
  (file == WatchedFile::Program ? state.FirstProgramCheck : state.FirstReferenceCheck) = true;
  // With the First flag up, this check takes the entry as the baseline. The flag must come down
  // before the second call, which then compares the changed entry with it. An alert raised already
  // here would make the total two and fail the test.
  engine::CheckFile(file, state, fs, reports);
  (file == WatchedFile::Program ? state.FirstProgramCheck : state.FirstReferenceCheck) = false;
  change(fs);
  engine::CheckFile(file, state, fs, reports);
  EXPECT_EQ(reports.texts.size(), 1u);
  // EXPECT_EQ does not stop the function, and back() on an empty vector is undefined. With no
  // alert the empty result goes back to the caller, whose comparison fails too and names the row.
  return reports.texts.empty() ? std::string() : reports.texts.back();
}

// One row of the alert table. `base` shapes the entry before the first check and `change` acts on
// the file system between the two checks, so a row can also delete the file or make its lookup
// fail. The last two members are the texts expected for the same event on each file.
struct Alert {
  const char* event;
  std::function<void(platform::FileProps&)> base;
  std::function<void(fake::FakeFileSystem&)> change;
  const char* program;
  const char* reference;
};

const auto kAsIs = [](platform::FileProps&) {};
// Turns an edit of the properties into a change on the file system. The edit is captured by value
// because the returned function outlives this call.
auto Entry(std::function<void(platform::FileProps&)> f) {
  return [f](fake::FakeFileSystem& fs) { f(fs.At(kProgram)); };
}

TEST(Texts, EveryAlertOfBothFiles) {
  using namespace platform::attr;
  // Each row alters one thing only, since a second difference would raise a second alert. The
  // plain entry carries the archive tag and no other, so "archive removed" can start from it as it
  // is, while "archive added" must first take the tag away.
  const Alert alerts[] = {
      {"deletion", kAsIs, [](fake::FakeFileSystem& fs) { fs.Remove(kProgram); },
       "Ad-aware.exe main program file deleted! It is recommend you reinstall Ad-Aware "
       "immediately to remove whatever got rid of this file!",
       "Ad-aware reference file deleted! It is recommended you reinstall Ad-Aware immediately "
       "to remove whatever deleted this file!"},
      {"size", kAsIs, Entry([](platform::FileProps& d) { d.size = 1; }),
       "Ad-Aware.exe program file size has changed!", "Ad-Aware reference file size has changed!"},
      {"creation", kAsIs, Entry([](platform::FileProps& d) { d.created = {2001, 1, 1, 0, 0, 0}; }),
       "Ad-Aware.exe program file creation date has changed!",
       "Ad-Aware reference file creation date has changed!"},
      {"modified", kAsIs,
       Entry([](platform::FileProps& d) { d.lastWritten = {2001, 1, 1, 0, 0, 0}; }),
       "Ad-aware.exe program file modified date has changed!",
       "Ad-aware reference file modified date has changed!"},
      {"read-only removed", [](platform::FileProps& d) { d.attributes |= kReadOnly; },
       Entry([](platform::FileProps& d) { d.attributes &= ~kReadOnly; }),
       "Ad-aware.exe program file read-only tag has been removed!",
       "Ad-aware reference file read-only tag has been removed!"},
      {"read-only added", kAsIs, Entry([](platform::FileProps& d) { d.attributes |= kReadOnly; }),
       "Ad-aware.exe program file read-only tag has been added!",
       "Ad-aware reference file read-only tag has been added!"},
      {"compressed", kAsIs, Entry([](platform::FileProps& d) { d.attributes |= kCompressed; }),
       "Ad-aware.exe program file has become compressed!",
       "Ad-aware reference file has become compressed!"},
      {"de-compressed", [](platform::FileProps& d) { d.attributes |= kCompressed; },
       Entry([](platform::FileProps& d) { d.attributes &= ~kCompressed; }),
       "Ad-aware.exe program file has become de-compressed!",
       "Ad-aware reference file has become de-compressed!"},
      {"archive added", [](platform::FileProps& d) { d.attributes &= ~kArchive; },
       Entry([](platform::FileProps& d) { d.attributes |= kArchive; }),
       "Ad-aware.exe program file archive tag has been added!",
       "Ad-aware reference file archive tag has been added!"},
      {"archive removed", kAsIs, Entry([](platform::FileProps& d) { d.attributes &= ~kArchive; }),
       "Ad-aware program file archive tag has been removed!",
       "Ad-aware reference file archive tag has been removed!"},
      {"cannot be checked", kAsIs,
       [](fake::FakeFileSystem& fs) { fs.Fail(kProgram, "Access is denied."); },
       "Ad-aware.exe program file cannot be checked: Access is denied.",
       "Ad-aware reference file cannot be checked: Access is denied."},
  };
  for (const Alert& a : alerts) {
    // A std::string is compared with the literal by content, capitals included: the size and
    // creation texts say Ad-Aware.exe, the modified one Ad-aware.exe. RaiseOne builds its own file
    // system and state, so no row depends on the one before.
    EXPECT_EQ(RaiseOne(WatchedFile::Program, a.base, a.change), a.program) << a.event;
    EXPECT_EQ(RaiseOne(WatchedFile::Reference, a.base, a.change), a.reference) << a.event;
  }
}

// One box and how to bring it up on a fresh rig. The three fixed flags add up to 0x52000, and the
// style adds its icon: 0x10 for Error, 0x30 for Warning, 0x40 for Information, nothing for Plain.
// A warning is therefore 0x52030.
struct BoxCase {
  const char* name;
  std::function<void(Rig&)> run;
  bool ends;  // the box is the program's last
  const char* text;
  BoxStyle style;
  const char* title;
  // What Windows is asked for: the style with MB_OK, task-modal (0x2000),
  // foreground (0x10000) and topmost (0x40000).
  std::uint32_t flags;
  // Rows that leave this out get false; only the "stopped" row sets it.
  bool overTheList = false;  // the event list's own box
};

// Every box, each kind with its style, title and what Windows is asked for.
TEST(Texts, EveryBoxWithItsStyleTitleAndFlags) {
  // Makes a step that loads, fills in the interval and clicks Start. It puts no files, so a case
  // that wants them present must add them first. Keeping the bare pointer is fine for string
  // literals, which live as long as the program.
  const auto start = [](const char* interval) {
    return [interval](Rig& rig) {
      rig.LoadWith();
      rig.window.SetText(ui::form1::scaninterval, interval);
      rig.Click(ui::form1::Command2);
    };
  };
  const BoxCase cases[] = {
      {"cancel",
       [](Rig& rig) {
         // The answer has to be in place before Load, which asks the chooser straight away.
         rig.dialog.Answer(platform::ChooserResult::Cancelled);
         rig.form1.Load();
       },
       true, "You Pressed Cancel!", BoxStyle::Warning, "Vardigo", 0x52030},
      {"chooser failure",
       [](Rig& rig) {
         rig.dialog.Answer(platform::ChooserResult::Failed);
         rig.form1.Load();
       },
       true, "An error has occured.", BoxStyle::Warning, "Vardigo", 0x52030},
      {"disclaimer", [](Rig& rig) { rig.Click(ui::form1::Label2); }, false,
       "This program is provided as-is, with no warranties expressed or implied. While every "
       "effort has been made to ensure this program runs as intended, the creator and "
       "distributors of this application will not be held responsible if it causes problems.",
       BoxStyle::Plain, "Disclaimer", 0x52000},
      {"not a number", start("x"), false, "Scan time interval must be a number only!",
       BoxStyle::Warning, "Vardigo", 0x52030},
      {"too small", start("0"), false, "Scan time interval must be at least 1 second!",
       BoxStyle::Warning, "Vardigo", 0x52030},
      {"attack", [](Rig& rig) { rig.form1.ReportAttack("a"); }, false, "a", BoxStyle::Error,
       "Possible attack on Ad-aware detected", 0x52010},
      {"deletion", [](Rig& rig) { rig.form1.ReportDeletion("d"); }, false, "d", BoxStyle::Error,
       "Ad-aware file deleted!", 0x52010},
      {"stopped",
       [start](Rig& rig) {
         // Only the reference file exists, so the tick finds the program file gone and shows two
         // boxes: the deletion alert, then the notice that checking has stopped.
         rig.files.Put(test::kReference, test::PlainFile());
         start("1")(rig);
         rig.Tick();
         ASSERT_EQ(rig.boxes.shown.size(), 2u);
         // The loop below expects exactly one box per case, so the alert, which has a row of its
         // own, is taken out.
         rig.boxes.shown.erase(rig.boxes.shown.begin());  // the program file's deletion
       },
       false,
       "Vardigo has stopped because one or more Ad-Aware files have been deleted. It is "
       "recommended that you reinstall Ad-Aware to remove whatever deleted them!",
       BoxStyle::Information, "Vardigo stopped...", 0x52040, true},
      {"window refused",
       [](Rig& rig) {
         // Set before loading, because the window is created while the program starts. The event
         // list's refusal, in the next row, shows only once its button is clicked.
         rig.window.refuse = "No memory.";
         rig.LoadWith();
       },
       true, "Vardigo window cannot be created: No memory.", BoxStyle::Error, "Vardigo", 0x52010},
      {"event list refused",
       [](Rig& rig) {
         rig.listWindow.refuse = "No memory.";
         rig.Click(ui::form1::Command3);
       },
       true, "Vardigo event list cannot be created: No memory.", BoxStyle::Error, "Vardigo",
       0x52010},
      {"timer refused",
       [start](Rig& rig) {
         // Both files are present and the interval is valid, so the refused timer is the only
         // thing left to raise a box.
         rig.PutBothFiles();
         rig.timer.refuse = "No quota.";
         start("1")(rig);
       },
       true, "Vardigo timer cannot be set: No quota.", BoxStyle::Error, "Vardigo", 0x52010},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    std::vector<fake::Box> boxes;
    if (c.ends) {
      // A case that ends the program runs through RunToTheEnd and takes its boxes from the result;
      // the others are read from the rig. Checking `ended` matters because the right box alone
      // does not prove that the program stopped.
      const test::Ended ended = test::RunToTheEnd(rig, c.run);
      EXPECT_TRUE(ended.ended);
      boxes = ended.boxes;
    } else {
      c.run(rig);
      boxes = rig.boxes.shown;
    }
    // Guards boxes[0] below. Being fatal, it leaves the whole test, so the cases after a failing
    // one do not run.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].style, c.style);
    EXPECT_EQ(boxes[0].title, c.title);
    EXPECT_EQ(platform::BoxFlags(boxes[0].style), c.flags);
    EXPECT_EQ(boxes[0].owner, c.overTheList ? fake::kListWindowHandle : 0);
  }
}

TEST(Texts, EveryCaption) {
  EXPECT_EQ(ui::kForm1Spec.caption, "Vardigo");
  EXPECT_EQ(ui::kForm2Spec.caption, "List of Events");
  const std::pair<int, const char*> form1[] = {
      {ui::form1::Location, ""},
      {ui::form1::Command4, "Change Location"},
      {ui::form1::Label1, "Interval to Scan (seconds):"},
      {ui::form1::scaninterval, "10"},
      {ui::form1::Label2, "Disclaimer"},
      {ui::form1::Command2, "Start Checking!"},
      {ui::form1::Command3, "List of Events"},
      {ui::form1::Command1, "Minimize into the System Tray"},
  };
  const std::pair<int, const char*> form2[] = {
      {ui::form2::Label1, "List of Malicious or Potentially Malicious Events:"},
      {ui::form2::List, ""},
      {ui::form2::Command2, "Clear Events Listing"},
      {ui::form2::Command1, "Close"},
  };
  // The array is taken by reference so that std::size still knows its length. Equal counts, with
  // each distinct id found, mean that no control of the form goes unchecked. An ASSERT in a lambda
  // leaves only the lambda, so the second form is checked even if the first fails.
  auto check = [](const platform::FormSpec& spec, auto& expected) {
    ASSERT_EQ(spec.controls.size(), std::size(expected));
    for (const auto& [id, text] : expected) {
      // The copy `id = id` is needed because C++17 does not let a lambda capture a structured
      // binding directly.
      const auto it = std::find_if(spec.controls.begin(), spec.controls.end(),
                                   [id = id](const auto& c) { return c.id == id; });
      ASSERT_NE(it, spec.controls.end()) << id;
      EXPECT_EQ(it->text, text) << id;
    }
  };
  check(ui::kForm1Spec, form1);
  check(ui::kForm2Spec, form2);

  EXPECT_EQ(ui::kDialogSettings.title, "Select Ad-Aware Main Application");
  EXPECT_EQ(ui::kDialogSettings.fileName, "Ad-aware.exe");
  EXPECT_EQ(ui::kDialogSettings.filter, "Ad-Aware Executable | Ad-aware.exe");
  EXPECT_EQ(ui::kDialogSettings.initialDir, "C:\\Program Files");

  // The caption the cycle reads back to decide between Start and Stop.
  Rig rig;
  rig.PutBothFiles();
  rig.LoadWith();
  // The interval keeps its initial 10, which is valid, so the first click starts checking. The
  // same button then stops it, and its caption follows both ways.
  rig.Click(ui::form1::Command2);
  EXPECT_EQ(rig.Caption(), "Stop Checking!");
  rig.Click(ui::form1::Command2);
  EXPECT_EQ(rig.Caption(), "Start Checking!");
}

}  // namespace

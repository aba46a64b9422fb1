#pragma once
// Our own stand-in for Windows in native tests. Each fake keeps real state,
// writes what it was asked into a shared journal, and is steered by the test.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/path_watch.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/tick_events.h"
#include "platform/tray.h"
#include "platform/window.h"

namespace vardigo::fake {

// What the platform was asked to do, in order, one line each.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

class FakeFileSystem : public platform::FileSystem {
 public:
  void Put(const std::string& path, const platform::FileProps& data) { entries_[path] = data; }
  void Remove(const std::string& path) { entries_.erase(path); }
  platform::FileProps& At(const std::string& path) { return entries_.at(path); }
  // Lookups of this path fail with this message until Restore.
  void Fail(const std::string& path, std::string message) { failing_[path] = std::move(message); }
  void Restore(const std::string& path) { failing_.erase(path); }
  // Runs at the start of every lookup, so a test can change the files under
  // a check in progress.
  std::function<void(std::string_view path)> onLookup;

  platform::Entry Lookup(std::string_view path, std::uint32_t mask) override;
  // As Windows compares names: letter case aside (ASCII is all the tests use).
  bool SamePath(std::string_view a, std::string_view b) const override;

  int lookups = 0;

 private:
  std::map<std::string, platform::FileProps, std::less<>> entries_;
  std::map<std::string, std::string, std::less<>> failing_;
};

// Which of our windows was last brought to the front: the keys go to it
// while it is shown, and to none of ours while it is hidden.
struct FrontRecord {
  std::string window;  // "window", "list" or empty
};

// The handles the fake windows hand out.
inline constexpr platform::Handle kMainWindowHandle = 0x1234;
inline constexpr platform::Handle kListWindowHandle = 0x2345;

struct Box {
  std::string text;
  platform::BoxStyle style;
  std::string title;  // as shown: the application title when none was given
  platform::Handle owner = 0;
};

// As on Windows, a box with an owner gives that window the front when it
// closes; one without leaves the front where it was.
class FakeBoxes : public platform::MessageBoxes {
 public:
  FakeBoxes(Journal& journal, FrontRecord& front) : journal_(journal), front_(front) {}
  bool Show(std::string_view text, platform::BoxStyle style, std::string_view title,
            platform::Handle owner) override;

  std::vector<Box> shown;
  // Runs while the box is open, before it is dismissed.
  std::function<void(const Box&)> whileOpen;
  // A box with this text cannot be shown.
  std::string failOn;

 private:
  Journal& journal_;
  FrontRecord& front_;
};

// Set up with the program's design-time settings, as the Win32 chooser is;
// the texts they point to must outlive it.
class FakeChooser : public platform::FileChooser {
 public:
  FakeChooser(Journal& journal, const platform::ChooserSettings& settings)
      : journal_(journal), settings_(settings), fileName_(settings.fileName) {}
  // The next Show answers with this; Ok also sets the file name.
  void Answer(platform::ChooserResult result, std::string fileName = {}) {
    answers_.emplace_back(result, std::move(fileName));
  }
  platform::ChooserResult Show() override;
  std::string FileName() const override { return fileName_; }

  std::function<void()> whileOpen;

 private:
  Journal& journal_;
  platform::ChooserSettings settings_;
  std::deque<std::pair<platform::ChooserResult, std::string>> answers_;
  std::string fileName_;
};

class FakeTimer : public platform::TimerBackend {
 public:
  explicit FakeTimer(Journal& journal) : journal_(journal) {}
  void SetTickEvents(platform::TickEvents* e) override { events = e; }
  platform::Refusal Arm(std::uint32_t periodMs) override;
  void Disarm() override;
  // The settle timer is left out of the journal: only a change arms it.
  platform::Refusal ArmSettle(std::uint32_t ms) override {
    if (refuseSettle) return refuseSettle;
    settleArmed = true;
    settleMs = ms;
    return {};
  }
  void DisarmSettle() override { settleArmed = false; }
  std::int64_t NowMs() override { return nowMs; }

  bool armed = false;
  std::uint32_t periodMs = 0;
  int arms = 0;
  bool settleArmed = false;
  std::uint32_t settleMs = 0;
  std::int64_t nowMs = 0;  // the test moves the clock
  platform::TickEvents* events = nullptr;
  // Windows' words when it will not set the timer, or the settle timer.
  platform::Refusal refuse;
  platform::Refusal refuseSettle;

 private:
  Journal& journal_;
};

// A folder's change notification. Like the real one it keeps a change made
// while nobody listens; Deliver does what the message loop does.
class FakeFolderWatch : public platform::FolderWatch {
 public:
  void SetEvents(platform::TickEvents* e) override { events = e; }
  bool Watch(std::string_view folder) override;
  void Release() override;
  void Listen(bool on) override { listening = on; }
  platform::FolderChange TakeChange() override;

  // A change in `path`'s folder; only the watched folder notices it.
  void Change(std::string_view folder);
  // The watched folder goes away under the notification.
  void Lose() { lost = true; }
  // What the message loop does with a signalled notification.
  void Deliver(platform::TickEvents& events);

  std::string folder;  // watched now; empty when none
  bool listening = false;
  bool refuse = false;  // the system refuses to notify
  int watches = 0;
  bool changed = false;
  bool lost = false;
  platform::TickEvents* events = nullptr;
};

// What the message loop does on Windows, until nothing is left to deliver:
// the folder's notification while the ticker listens, then the settle timer,
// on a clock that moves only with it.
void RunLoop(FakeTimer& timer, FakeFolderWatch& folder);

// Change notifications over a tree of folders named by path. As on Windows,
// a notification is bound to the directory it was opened on and follows it
// when it is renamed; one on a directory that went away no longer watches.
class FakeNotifications : public platform::Notifications {
 public:
  // Folders are named as the watch names them, with a trailing backslash.
  void MakeFolder(const std::string& path);
  // The folder and everything beneath it move; both parents see the name change.
  void Rename(const std::string& from, const std::string& to);
  void Remove(const std::string& path);
  // Something a check compares changed in the folder the path names now.
  void Change(const std::string& folder);
  // Every notification held fires and can no longer be re-armed, while every
  // folder stays where it is: a share reconnecting.
  void Disconnect();

  Id Open(std::string_view folder, Scope scope) override;
  void Close(Id id) override;
  std::size_t FirstFired(const Id* ids, std::size_t count) override;
  bool Fired(Id id) const;
  int looks = 0;  // calls of FirstFired
  bool Rearm(Id id) override;

  // Where the notifications held now watch, by the current path of their
  // directory ("gone" for one whose directory went away), and how.
  std::vector<std::pair<std::string, Scope>> Watching() const;
  std::size_t Held() const { return notes_.size(); }
  std::vector<std::string> opened;  // every Open asked for, in order

 private:
  struct Note {
    int dir;
    Scope scope;
    bool fired = false;
    bool broken = false;  // by Disconnect
  };
  int DirAt(const std::string& path) const;  // 0 when none
  void NamesChanged(const std::string& path);

  std::map<std::string, int> dirs_;  // path to the directory's identity
  std::map<std::uintptr_t, Note> notes_;
  int nextDir_ = 1;
  std::uintptr_t nextId_ = 1;
};

class FakeTray : public platform::Tray {
 public:
  explicit FakeTray(Journal& journal) : journal_(journal) {}
  bool Notify(platform::TrayMessage message, const platform::NotifyIconData& data) override;

  std::vector<std::pair<platform::TrayMessage, platform::NotifyIconData>> calls;
  bool iconPresent = false;

 private:
  Journal& journal_;
};

class FakeMainWindow : public platform::MainWindow {
 public:
  // `names` gives each control id the name the journal writes for it.
  FakeMainWindow(Journal& journal, FrontRecord& front, const platform::FormSpec& spec,
                 std::map<int, std::string> names);
  void SetEvents(platform::FormEvents* events) override { events_ = events; }
  platform::Refusal Create() override {
    if (refuse) return refuse;
    created = true;
    return {};
  }

  void Show() override;
  void Hide() override;
  bool Visible() const override { return visible; }
  void Repaint() override { journal_.Add("window.repaint"); }
  platform::WindowState State() const override { return state_; }
  void SetState(platform::WindowState state) override;
  void BringToFront() override;
  platform::Handle WindowHandle() const override { return kMainWindowHandle; }
  platform::Handle IconHandle() const override { return 0x5678; }
  std::string Text(int control) const override { return texts_.at(control); }
  void SetText(int control, std::string_view text) override;

  bool created = false;
  bool visible = false;
  platform::Refusal refuse;  // Windows' words when it will not make the window

 private:
  Journal& journal_;
  FrontRecord& front_;
  platform::FormEvents* events_ = nullptr;
  platform::WindowState state_ = platform::WindowState::Normal;
  std::map<int, std::string> texts_;
  std::map<int, std::string> names_;
};

class FakeListWindow : public platform::ListWindow {
 public:
  FakeListWindow(Journal& journal, FrontRecord& front) : journal_(journal), front_(front) {}
  void SetEvents(platform::FormEvents* e) override { events = e; }
  platform::Refusal Load() override;
  void Unload() override;
  void SetVisible(bool visible) override;
  void BringToFront() override;
  platform::Handle WindowHandle() const override { return loaded ? kListWindowHandle : 0; }
  void Append(std::string_view item) override;
  void Clear() override;

  bool loaded = false;
  bool visible = false;
  std::vector<std::string> items;  // as drawn
  int loads = 0;
  platform::FormEvents* events = nullptr;
  platform::Refusal refuse;  // Windows' words when it will not make the window

 private:
  Journal& journal_;
  FrontRecord& front_;
};

class FakeRandom : public platform::Random {
 public:
  void Reseed() override { ++reseeds; }
  // Scripted values first, then a fixed walk through [0, 1).
  double Next() override;

  std::deque<double> values;
  int reseeds = 0;

 private:
  int walk_ = 0;
};

// Ends as ExitProcess does: nothing runs afterwards, no destructor either.
// `onEnd` tells the test what the program left, then leaves the process
// (tests/unit/ending.h); without it the end is a fault of the test.
class FakeProcess : public platform::Process {
 public:
  explicit FakeProcess(Journal& journal) : journal_(journal) {}
  [[noreturn]] void End() override;

  std::function<void()> onEnd;

 private:
  Journal& journal_;
};

}  // namespace vardigo::fake

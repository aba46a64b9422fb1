/*
 * Holds the in-memory state behind the platform interfaces and turns calls into changes of that
 * state and, for many, journal lines. A test sets answers, refusals and callbacks beforehand, and
 * the calls consult them. Boxes and windows write to one shared front record, so the last writer
 * has the front. Folder changes wait as flags until RunLoop hands them to the tick events, whose
 * handlers may arm the settle timer and so keep the loop going. The notification tree works apart
 * from that: its notes fire, and the caller finds them through FirstFired and re-arms them.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vardigo::fake {

namespace {

const char* StyleName(platform::BoxStyle style) {
  switch (style) {
    case platform::BoxStyle::Plain:
      return "plain";
    case platform::BoxStyle::Error:
      return "error";
    case platform::BoxStyle::Warning:
      return "warning";
    case platform::BoxStyle::Information:
      return "information";
  }
  return "?";
}

}  // namespace

platform::Entry FakeFileSystem::Lookup(std::string_view path, std::uint32_t mask) {
  ++lookups;
  if (onLookup) onLookup(path);
  platform::Entry entry;
  // Searched after the callback, which may itself set or lift a failure. A failure wins over an
  // entry at the same path, so the file can stay in place meanwhile.
  if (const auto failing = failing_.find(path); failing != failing_.end()) {
    entry.status = platform::EntryStatus::Failed;
    entry.error = failing->second;
    return entry;
  }
  // Keys match byte for byte, unlike SamePath: a lookup must use the spelling given to Put.
  const auto it = entries_.find(path);
  // An entry the mask turns away gets the same answer as a missing one, the untouched default.
  if (it == entries_.end() || !platform::MatchesMask(it->second.attributes, mask)) {
    return entry;
  }
  entry.status = platform::EntryStatus::Found;
  entry.data = it->second;
  return entry;
}

bool FakeFileSystem::SamePath(std::string_view a, std::string_view b) const {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // With both ends given, texts of different length compare unequal and neither is read past its
  // end.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

bool FakeBoxes::Show(std::string_view text, platform::BoxStyle style, std::string_view title,
                     platform::Handle owner) {
  // An empty failOn fails no box, not even one with empty text. A failed box is journalled but
  // neither recorded in shown nor opened for the callback.
  if (!failOn.empty() && text == failOn) {
    journal_.Add("box failed " + std::string(text));
    return false;
  }
  Box box{std::string(text), style, std::string(platform::BoxTitle(title)), owner};
  journal_.Add(std::string("box ") + StyleName(style) + " [" + box.title + "] " + box.text);
  shown.push_back(box);
  // The callback gets the local copy: a box it opens in turn grows the vector and may move the
  // elements there.
  if (whileOpen) whileOpen(box);
  if (owner == kMainWindowHandle) front_.window = "window";
  if (owner == kListWindowHandle) front_.window = "list";
  return true;
}

platform::ChooserResult FakeChooser::Show() {
  // What the user sees: title, the file name offered, the filter and the folder.
  journal_.Add("chooser.show [" + std::string(settings_.title) + "] " + fileName_ + " (" +
               std::string(settings_.filter) + ") in " + std::string(settings_.initialDir));
  if (whileOpen) whileOpen();
  // Checked after the callback, which can still queue an answer. With none queued the user is
  // taken to have cancelled.
  if (answers_.empty()) return platform::ChooserResult::Cancelled;
  auto [result, name] = answers_.front();
  answers_.pop_front();
  // Any other result keeps the earlier file name, even if the answer carried one.
  if (result == platform::ChooserResult::Ok) fileName_ = name;
  return result;
}

platform::Refusal FakeTimer::Arm(std::uint32_t period) {
  // A refusal leaves an earlier arming, its period and the count as they were.
  if (refuse) return refuse;
  armed = true;
  periodMs = period;
  ++arms;
  journal_.Add("timer.arm " + std::to_string(period));
  return {};
}

void FakeTimer::Disarm() {
  // Only a disarm that stops something is journalled, so repeated calls add no lines.
  if (armed) journal_.Add("timer.disarm");
  armed = false;
}

bool FakeFolderWatch::Watch(std::string_view path) {
  ++watches;
  // Comes before the refusal, so a refused call still gives up the old folder and any change noted
  // for it.
  Release();
  if (refuse) return false;
  folder = path;
  return true;
}

void FakeFolderWatch::Release() {
  folder.clear();
  listening = false;
  changed = false;
  lost = false;
}

platform::FolderChange FakeFolderWatch::TakeChange() {
  // A loss outranks a change and is not used up by asking: it stays until Release.
  if (lost) return platform::FolderChange::Lost;
  const bool was = changed;
  changed = false;
  return was ? platform::FolderChange::Changed : platform::FolderChange::None;
}

void FakeFolderWatch::Change(std::string_view path) {
  if (!folder.empty() && path == folder) changed = true;
}

void FakeFolderWatch::Deliver(platform::TickEvents& events) {
  if (!listening || folder.empty()) return;
  // The loss flag is left set here. The handler must release the folder or stop listening, or
  // RunLoop delivers the loss again without end.
  if (lost) {
    events.FolderLost();
  } else if (changed) {
    // Cleared before the call, so a change made by the handler itself is kept for the next round.
    changed = false;
    events.FolderChanged();
  }
}

// With a Ticker listening at clock 0, a change stops the listening and arms 15 ms of settling; the
// next round moves the clock to 15 and the tick runs. The repeating timer is not fired here: a
// test calls TimerFired itself.
void RunLoop(FakeTimer& timer, FakeFolderWatch& folder) {
  for (;;) {
    if (folder.events && folder.listening && (folder.changed || folder.lost)) {
      folder.Deliver(*folder.events);
    } else if (timer.events && timer.settleArmed) {
      // Spent before the call, since the handler may arm it again for a further round.
      timer.settleArmed = false;
      timer.nowMs += timer.settleMs;
      timer.events->SettleElapsed();
    } else {
      return;
    }
  }
}

void FakeNotifications::MakeFolder(const std::string& path) {
  for (const std::string& above : platform::AncestorsOf(path)) {
    // Missing ancestors get identities of their own, but the name change is raised for the
    // requested path alone.
    if (!DirAt(above)) dirs_[above] = nextDir_++;
  }
  if (!DirAt(path)) dirs_[path] = nextDir_++;
  NamesChanged(path);
}

void FakeNotifications::Rename(const std::string& from, const std::string& to) {
  std::map<std::string, int> moved;
  for (auto it = dirs_.begin(); it != dirs_.end();) {
    // The trailing backslash keeps "C:\ab\" from matching "C:\a\". Identities move along
    // unchanged, which is how open notes follow a renamed folder.
    if (it->first.rfind(from, 0) == 0) {
      moved[to + it->first.substr(from.size())] = it->second;
      it = dirs_.erase(it);
    } else {
      ++it;
    }
  }
  // Added only after the loop, so it cannot meet a moved path again when the new name also starts
  // with the old one.
  dirs_.insert(moved.begin(), moved.end());
  NamesChanged(from);
  NamesChanged(to);
}

void FakeNotifications::Remove(const std::string& path) {
  std::set<int> gone;
  for (auto it = dirs_.begin(); it != dirs_.end();) {
    if (it->first.rfind(path, 0) == 0) {
      gone.insert(it->second);
      it = dirs_.erase(it);
    } else {
      ++it;
    }
  }
  // Notes on removed directories fire but stay held until closed; Rearm then refuses them because
  // their identity has no path left.
  for (auto& [id, note] : notes_) {
    if (gone.count(note.dir)) note.fired = true;
  }
  NamesChanged(path);
}

void FakeNotifications::Change(const std::string& folder) {
  const int dir = DirAt(folder);
  for (auto& [id, note] : notes_) {
    if (dir && note.dir == dir && note.scope == Scope::Folder) note.fired = true;
  }
}

void FakeNotifications::Disconnect() {
  for (auto& [id, note] : notes_) note.fired = note.broken = true;
}

platform::Notifications::Id FakeNotifications::Open(std::string_view folder, Scope scope) {
  opened.emplace_back(folder);
  const int dir = DirAt(std::string(folder));
  // The failed attempt is already listed in opened. Identities start at 1, which leaves 0 to mean
  // no directory.
  if (!dir) return nullptr;
  const std::uintptr_t id = nextId_++;
  notes_[id] = {dir, scope};
  // The handle is a number in pointer form, never to be dereferenced. Numbers start at 1, so it
  // cannot be mistaken for the null of a failed Open.
  return reinterpret_cast<Id>(id);
}

void FakeNotifications::Close(Id id) { notes_.erase(reinterpret_cast<std::uintptr_t>(id)); }

bool FakeNotifications::Fired(Id id) const {
  // A closed or unknown handle throws std::out_of_range here and in Rearm.
  return notes_.at(reinterpret_cast<std::uintptr_t>(id)).fired;
}

std::size_t FakeNotifications::FirstFired(const Id* ids, std::size_t count) {
  ++looks;
  std::size_t i = 0;
  while (i < count && !Fired(ids[i])) ++i;
  // Gives the lowest index that fired, or count when none did.
  return i;
}

bool FakeNotifications::Rearm(Id id) {
  Note& note = notes_.at(reinterpret_cast<std::uintptr_t>(id));
  note.fired = false;
  if (note.broken) return false;
  for (const auto& [path, dir] : dirs_) {
    if (dir == note.dir) return true;
  }
  return false;
}

std::vector<std::pair<std::string, platform::Notifications::Scope>> FakeNotifications::Watching()
    const {
  std::vector<std::pair<std::string, Scope>> watching;
  for (const auto& [id, note] : notes_) {
    std::string where = "gone";
    for (const auto& [path, dir] : dirs_) {
      if (dir == note.dir) where = path;
    }
    watching.emplace_back(where, note.scope);
  }
  // Sorted by path, so a test's expectation need not depend on the order of opening.
  std::sort(watching.begin(), watching.end());
  return watching;
}

int FakeNotifications::DirAt(const std::string& path) const {
  const auto it = dirs_.find(path);
  return it == dirs_.end() ? 0 : it->second;
}

// What Windows raises for a folder made, removed or renamed at `path`: its
// parent's notifications, and those watching names beneath any ancestor.
void FakeNotifications::NamesChanged(const std::string& path) {
  const std::vector<std::string> above = platform::AncestorsOf(path);
  if (above.empty()) return;
  const int parent = DirAt(above[0]);
  std::set<int> ancestors;
  // A missing ancestor adds 0, which matches no note.
  for (const std::string& a : above) ancestors.insert(DirAt(a));
  for (auto& [id, note] : notes_) {
    // For "C:\a\b\", with parent "C:\a\", a NamesBelow note on "C:\" fires while a Folder note
    // there stays quiet.
    if ((note.dir == parent && note.scope != Scope::NamesBelow) ||
        (note.scope == Scope::NamesBelow && ancestors.count(note.dir))) {
      note.fired = true;
    }
  }
}

bool FakeTray::Notify(platform::TrayMessage message, const platform::NotifyIconData& data) {
  calls.emplace_back(message, data);
  // Any message but Add counts as taking the icon away, in the journal too.
  iconPresent = message == platform::TrayMessage::Add;
  journal_.Add(message == platform::TrayMessage::Add ? "tray.add" : "tray.delete");
  return true;
}

FakeMainWindow::FakeMainWindow(Journal& journal, FrontRecord& front, const platform::FormSpec& spec,
                               std::map<int, std::string> names)
    : journal_(journal), front_(front), names_(std::move(names)) {
  // These ids are the only valid ones: Text and SetText throw for a control the form does not
  // list.
  for (const auto& control : spec.controls) texts_[control.id] = std::string(control.text);
}

void FakeMainWindow::Show() {
  visible = true;
  journal_.Add("window.show");
}

void FakeMainWindow::Hide() {
  visible = false;
  journal_.Add("window.hide");
}

void FakeMainWindow::BringToFront() {
  front_.window = "window";
  journal_.Add("window.front");
}

void FakeMainWindow::SetState(platform::WindowState state) {
  // Journalled before the comparison, so a request that changes nothing still shows.
  journal_.Add(state == platform::WindowState::Minimized ? "window.minimize" : "window.normal");
  // As on Windows: a state the window already has is no resize.
  if (state == state_) return;
  // Set before the event, so a handler asking for State sees the new one.
  state_ = state;
  if (events_) events_->OnResize();
}

void FakeMainWindow::SetText(int control, std::string_view text) {
  texts_.at(control) = std::string(text);
  const auto name = names_.find(control);
  journal_.Add("text " + (name == names_.end() ? std::to_string(control) : name->second) +
               " := " + std::string(text));
}

platform::Refusal FakeListWindow::Load() {
  // A refusal changes nothing. A successful load starts hidden and empty, even over a window
  // already loaded.
  if (refuse) return refuse;
  loaded = true;
  visible = false;
  items.clear();
  ++loads;
  journal_.Add("list.load");
  return {};
}

void FakeListWindow::Unload() {
  loaded = false;
  visible = false;
  items.clear();
  journal_.Add("list.unload");
}

void FakeListWindow::SetVisible(bool v) {
  visible = v;
  journal_.Add(v ? "list.show" : "list.hide");
}

void FakeListWindow::BringToFront() {
  front_.window = "list";
  journal_.Add("list.front");
}

void FakeListWindow::Append(std::string_view item) {
  items.emplace_back(item);
  journal_.Add("list.append " + std::string(item));
}

void FakeListWindow::Clear() {
  items.clear();
  journal_.Add("list.clear");
}

double FakeRandom::Next() {
  if (!values.empty()) {
    const double v = values.front();
    values.pop_front();
    return v;
  }
  // Runs 1/97, 2/97 up to 96/97, then 0 and round again, so 1 is never returned.
  walk_ = (walk_ + 1) % 97;
  return static_cast<double>(walk_) / 97.0;
}

void FakeProcess::End() {
  journal_.Add("process.end");
  if (onEnd) onEnd();
  // Reached when no callback is set or it returns; aborting keeps the promise not to return.
  std::fputs("the program ended where the test did not expect it to\n", stderr);
  std::abort();
}

}  // namespace vardigo::fake

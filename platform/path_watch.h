#pragma once
// Watching the folder by its path, not by the directory it names now. A
// change notification is bound to the directory it was opened on and follows
// it when it is renamed, while a lookup by path sees whatever is there now.
// So each ancestor up to the root of the drive or share is watched too, for
// folder names only, and after any such change, or when the folder's own
// notification fails, the folder is watched again by its path.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tick_events.h"

namespace vardigo::platform {

// The system's change notifications, as opaque handles.
class Notifications {
 public:
  using Id = void*;  // null: none
  enum class Scope {
    Folder,      // everything a check compares, in the folder itself
    Names,       // folders made, removed or renamed in it
    NamesBelow,  // the same anywhere beneath it
  };
  virtual ~Notifications() = default;
  // Null when the system refuses: nothing there, or a drive that cannot notify.
  virtual Id Open(std::string_view folder, Scope scope) = 0;
  virtual void Close(Id id) = 0;
  // The first of `count` that fired since it was opened or last re-armed,
  // or `count` when none did; never waits. One look for them all, so a
  // quiet path costs one call whatever its depth.
  virtual std::size_t FirstFired(const Id* ids, std::size_t count) = 0;
  // Asks for the next change; false when it can no longer watch.
  virtual bool Rearm(Id id) = 0;
};

// The folders whose names lead to `folder`, nearest first, up to the root of
// its drive (C:\) or share (\\server\share\), \\?\ forms alike.
std::vector<std::string> AncestorsOf(std::string_view folder);

struct WatchLevel {
  std::string path;
  Notifications::Scope scope;
  bool operator==(const WatchLevel&) const = default;
};

// What to open for `folder` with at most `most` notifications (at least 2):
// the folder itself, then each ancestor, nearest first. A path deeper than
// that folds its nearest ancestors into one that watches names beneath it.
std::vector<WatchLevel> LevelsFor(std::string_view folder, std::size_t most);

class PathWatch final : public FolderWatch {
 public:
  // What one wait can hold: MAXIMUM_WAIT_OBJECTS (64), less one for the
  // window messages.
  static constexpr std::size_t kMaxNotifications = 63;

  explicit PathWatch(Notifications& notifications) : n_(notifications) {}
  ~PathWatch() override { Release(); }
  PathWatch(const PathWatch&) = delete;
  PathWatch& operator=(const PathWatch&) = delete;

  void SetEvents(TickEvents* events) override { events_ = events; }

  bool Watch(std::string_view folder) override;
  void Release() override;
  void Listen(bool on) override;
  FolderChange TakeChange() override;

  // What the message loop waits on besides messages, the folder's own
  // first when it is held; none while nobody listens.
  std::span<const Notifications::Id> WaitIds() const;
  // A wait on WaitIds() ended other than by a message.
  void Signalled();

  // The notifications held now, for the tests and the Stop.
  std::size_t Held() const;

 private:
  FolderChange Look();
  void Reopen(std::size_t below);
  void Rebuild();

  Notifications& n_;
  TickEvents* events_ = nullptr;
  std::vector<WatchLevel> levels_;          // [0] the folder, then its ancestors
  std::vector<Notifications::Id> ids_;      // by level; null where refused
  std::vector<Notifications::Id> waitIds_;  // the ones held
  std::vector<std::size_t> waitLevels_;     // the level of each
  bool listening_ = false;
};

}  // namespace vardigo::platform

#include "platform/path_watch.h"

#include <algorithm>

namespace vardigo::platform {

namespace {

using Id = Notifications::Id;
using Scope = Notifications::Scope;

// Where the part of `path` that no rename can move ends: after C:\, after
// \\server\share\, or after the first backslash of anything else.
std::size_t RootLength(std::string_view path) {
  std::size_t start = 0;
  bool share = false;
  if (path.starts_with("\\\\?\\UNC\\")) {
    start = 8;
    share = true;
  } else if (path.starts_with("\\\\?\\")) {
    start = 4;
  } else if (path.starts_with("\\\\")) {
    start = 2;
    share = true;
  }
  if (share) {
    const auto server = path.find('\\', start);
    if (server == std::string_view::npos) return path.size();
    const auto name = path.find('\\', server + 1);
    return name == std::string_view::npos ? path.size() : name + 1;
  }
  if (path.size() >= start + 3 && path[start + 1] == ':' && path[start + 2] == '\\') {
    return start + 3;
  }
  const auto first = path.find('\\', start);
  return first == std::string_view::npos ? path.size() : first + 1;
}

}  // namespace

std::vector<std::string> AncestorsOf(std::string_view folder) {
  std::vector<std::string> ancestors;
  const std::size_t root = RootLength(folder);
  std::string_view path = folder;
  while (path.size() > root) {
    if (path.back() == '\\') path.remove_suffix(1);
    const auto slash = path.rfind('\\');
    if (slash == std::string_view::npos || slash + 1 < root) break;
    path = path.substr(0, slash + 1);
    ancestors.emplace_back(path);
  }
  return ancestors;
}

std::vector<WatchLevel> LevelsFor(std::string_view folder, std::size_t most) {
  std::vector<WatchLevel> levels{{std::string(folder), Scope::Folder}};
  std::vector<std::string> ancestors = AncestorsOf(folder);
  const std::size_t slots = std::max<std::size_t>(most, 2) - 1;
  std::size_t first = 0;
  if (ancestors.size() > slots) {
    // One notification on the nearest ancestor kept sees every name change
    // beneath it, so the ones nearer the folder need none of their own.
    first = ancestors.size() - slots;
    levels.push_back({std::move(ancestors[first]), Scope::NamesBelow});
    ++first;
  }
  for (std::size_t i = first; i < ancestors.size(); ++i) {
    levels.push_back({std::move(ancestors[i]), Scope::Names});
  }
  return levels;
}

bool PathWatch::Watch(std::string_view folder) {
  Release();
  levels_ = LevelsFor(folder, kMaxNotifications);
  ids_.assign(levels_.size(), nullptr);
  Reopen(levels_.size());
  if (Held() > 0) return true;
  Release();
  return false;
}

void PathWatch::Release() {
  listening_ = false;
  for (Id& id : ids_) {
    if (id) n_.Close(id);
    id = nullptr;
  }
  ids_.clear();
  levels_.clear();
  waitIds_.clear();
}

void PathWatch::Listen(bool on) {
  // The folder was not there, or refused, when last opened: asked again
  // before every tick and box, so a change after this is kept.
  if (!on && !ids_.empty() && !ids_[0]) Reopen(1);
  listening_ = on;
}

std::span<const Id> PathWatch::WaitIds() const {
  if (!listening_) return {};
  return waitIds_;
}

std::size_t PathWatch::Held() const {
  return static_cast<std::size_t>(
      std::count_if(ids_.begin(), ids_.end(), [](Id id) { return id; }));
}

FolderChange PathWatch::TakeChange() { return Look(); }

void PathWatch::Signalled() {
  const FolderChange change = Look();
  if (!events_) return;
  if (change == FolderChange::Changed) {
    events_->FolderChanged();
  } else if (change == FolderChange::Lost) {
    events_->FolderLost();
  }
}

FolderChange PathWatch::Look() {
  if (levels_.empty()) return FolderChange::None;
  bool changed = false;
  std::size_t below = 0;  // the levels under this one are opened again by path
  for (std::size_t k = 0; k < waitIds_.size(); ++k) {
    k += n_.FirstFired(waitIds_.data() + k, waitIds_.size() - k);
    if (k >= waitIds_.size()) break;
    const std::size_t i = waitLevels_[k];
    const Id id = ids_[i];
    changed = true;
    if (n_.Rearm(id)) {
      // A name changed in it: what the path names below may be another
      // directory now.
      below = std::max(below, i);
    } else {
      // Its directory went away.
      n_.Close(id);
      ids_[i] = nullptr;
      below = std::max(below, i + 1);
    }
  }
  if (below > 0) Reopen(below);
  if (Held() == 0) return FolderChange::Lost;
  return changed ? FolderChange::Changed : FolderChange::None;
}

// From the top down, so a rename between two openings is seen by the one
// above it.
void PathWatch::Reopen(std::size_t below) {
  for (std::size_t i = std::min(below, ids_.size()); i-- > 0;) {
    if (ids_[i]) n_.Close(ids_[i]);
    ids_[i] = n_.Open(levels_[i].path, levels_[i].scope);
  }
  Rebuild();
}

void PathWatch::Rebuild() {
  waitIds_.clear();
  waitLevels_.clear();
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (!ids_[i]) continue;
    waitIds_.push_back(ids_[i]);
    waitLevels_.push_back(i);
  }
}

}  // namespace vardigo::platform

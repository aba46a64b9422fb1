#pragma once
// One check of one watched file against its baseline.
#include <string_view>

#include "engine/watch.h"
#include "platform/file_system.h"

namespace vardigo::engine {

// The two alert operations. Each returns once the user has dismissed its box.
class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void ReportAttack(std::string_view text) = 0;
  virtual void ReportDeletion(std::string_view text) = 0;
};

struct AlertTexts {
  std::string_view deletion;
  std::string_view size;
  std::string_view creation;
  std::string_view modified;
  std::string_view readOnlyRemoved;
  std::string_view readOnlyAdded;
  std::string_view compressed;
  std::string_view decompressed;
  std::string_view archiveAdded;
  std::string_view archiveRemoved;
};

const AlertTexts& TextsFor(WatchedFile file);

// Entries of every kind count as present, hidden, system and directories too.
inline constexpr std::uint32_t kPresenceMask = 55;

// Checks state.WatchPath as `file`. A platform Failure escapes and abandons
// the rest of the check; baseline fields already moved stay moved.
void CheckFile(WatchedFile file, WatchState& state, platform::FileSystem& fs, Reporter& reporter);

inline void CheckProgramFile(WatchState& state, platform::FileSystem& fs, Reporter& reporter) {
  CheckFile(WatchedFile::Program, state, fs, reporter);
}

inline void CheckReferenceFile(WatchState& state, platform::FileSystem& fs, Reporter& reporter) {
  CheckFile(WatchedFile::Reference, state, fs, reporter);
}

}  // namespace vardigo::engine

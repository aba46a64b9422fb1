#pragma once
// One check of one watched file against its baseline.
#include <string_view>

#include "engine/watch.h"
#include "platform/file_system.h"

namespace vardigo::engine {

// The two alert operations. Each returns once the user has dismissed its box,
// false when the box could not be shown.
class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual bool ReportAttack(std::string_view text) = 0;
  virtual bool ReportDeletion(std::string_view text) = 0;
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
  std::string_view cannotCheck;  // Windows' reason follows
};

const AlertTexts& TextsFor(WatchedFile file);

enum class CheckOutcome {
  Compared,   // the entry was read: baseline taken or compared
  Missing,    // reported as deleted
  Failed,     // the lookup could not answer; the baseline is untouched
  Abandoned,  // an alert could not be shown; the rest waits for the next check
};

// The watched paths from the chosen program file: the file itself and the
// reference file beside it (none when the path has no folder).
void ChoosePaths(WatchState& state, std::string_view program);

// Checks state.WatchPath as `file`. Baseline fields already moved when an
// alert fails stay moved; the unreported ones are found again next time.
CheckOutcome CheckFile(WatchedFile file, WatchState& state, platform::FileSystem& fs,
                       Reporter& reporter);

// At the choice: reads state.WatchPath as `file` and, when the entry is
// there, makes it the baseline without a word; false when the lookup failed
// or found nothing, and the baseline waits for the first check to tell.
bool TakeBaseline(WatchedFile file, WatchState& state, platform::FileSystem& fs);

}  // namespace vardigo::engine

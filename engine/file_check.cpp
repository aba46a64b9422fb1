/*
 * Compares one watched file's current directory entry with a stored baseline and raises an alert
 * for each field that differs. The caller sets WatchPath and says which file it is; that choice
 * selects the alert texts and the state fields, so one body of code serves both files. ChoosePaths
 * derives the paths and TakeBaseline records the starting snapshot, before CheckFile does the
 * repeated comparing. All memory between checks lives in the caller's WatchState.
 */
#include "engine/file_check.h"

#include "engine/cycle_rules.h"
#include "engine/snapshot.h"

namespace vardigo::engine {

namespace {

// Filled by position, in AlertTexts' declaration order. Every member is a string_view, so two
// swapped lines would still compile. Note that the read-only pair is removed then added, while the
// archive pair is added then removed.
constexpr AlertTexts kProgramTexts{
    "Ad-aware.exe main program file deleted! It is recommend you reinstall "
    "Ad-Aware immediately to remove whatever got rid of this file!",
    "Ad-Aware.exe program file size has changed!",
    "Ad-Aware.exe program file creation date has changed!",
    "Ad-aware.exe program file modified date has changed!",
    "Ad-aware.exe program file read-only tag has been removed!",
    "Ad-aware.exe program file read-only tag has been added!",
    "Ad-aware.exe program file has become compressed!",
    "Ad-aware.exe program file has become de-compressed!",
    "Ad-aware.exe program file archive tag has been added!",
    "Ad-aware program file archive tag has been removed!",
    "Ad-aware.exe program file cannot be checked: ",
};

constexpr AlertTexts kReferenceTexts{
    "Ad-aware reference file deleted! It is recommended you reinstall "
    "Ad-Aware immediately to remove whatever deleted this file!",
    "Ad-Aware reference file size has changed!",
    "Ad-Aware reference file creation date has changed!",
    "Ad-aware reference file modified date has changed!",
    "Ad-aware reference file read-only tag has been removed!",
    "Ad-aware reference file read-only tag has been added!",
    "Ad-aware reference file has become compressed!",
    "Ad-aware reference file has become de-compressed!",
    "Ad-aware reference file archive tag has been added!",
    "Ad-aware reference file archive tag has been removed!",
    "Ad-aware reference file cannot be checked: ",
};

// References into the caller's WatchState, so writing through them updates the state itself; it
// must outlive this.
struct FileFields {
  FileSnapshot& now;
  FileSnapshot& base;
  bool& firstCheck;
  std::optional<std::string>& lookupError;
};

FileFields FieldsFor(WatchedFile file, WatchState& s) {
  if (file == WatchedFile::Program) {
    return {s.ProgramNow, s.ProgramBase, s.FirstProgramCheck, s.ProgramLookupError};
  }
  return {s.ReferenceNow, s.ReferenceBase, s.FirstReferenceCheck, s.ReferenceLookupError};
}

}  // namespace

void ChoosePaths(WatchState& state, std::string_view program) {
  state.ProgramPath = program;
  // Without a folder in the path this becomes empty, so no reference path from an earlier choice
  // survives.
  state.ReferencePath = ReferencePathFor(program).value_or(std::string());
}

const AlertTexts& TextsFor(WatchedFile file) {
  return file == WatchedFile::Program ? kProgramTexts : kReferenceTexts;
}

bool TakeBaseline(WatchedFile file, WatchState& state, platform::FileSystem& fs) {
  FileFields f = FieldsFor(file, state);
  // A new choice: nothing known of an earlier file says anything about this one.
  f.lookupError.reset();
  // Cleared before the lookup, so a failed one leaves a blank baseline, not the previous file's.
  f.base = FileSnapshot{};
  const platform::Entry entry = GetFileProps(fs, state.WatchPath);
  if (entry.status != platform::EntryStatus::Found) return false;
  f.now = SnapshotOf(entry.data);
  f.base = f.now;
  return true;
}

CheckOutcome CheckFile(WatchedFile file, WatchState& state, platform::FileSystem& fs,
                       Reporter& reporter) {
  const AlertTexts& texts = TextsFor(file);
  FileFields f = FieldsFor(file, state);
  auto& [now, base, firstCheck, lookupError] = f;

  const platform::Entry entry = GetFileProps(fs, state.WatchPath);
  if (entry.status == platform::EntryStatus::Failed) {
    // An empty lookupError differs from any reason, so the first failure is shown. Reasons A, A, B
    // on successive checks give two boxes, if both can be shown.
    if (lookupError != entry.error) {
      state.AlertText = std::string(texts.cannotCheck) + entry.error;
      // Remembered once shown: a box that could not be shown is tried again.
      if (reporter.ReportAttack(state.AlertText)) lookupError = entry.error;
    }
    return CheckOutcome::Failed;
  }
  // Any answer, Missing included, ends the failure, so the same reason is reported again if it
  // comes back later.
  lookupError.reset();

  // The baseline is kept, so a file that returns is compared with its state before the deletion.
  // Until then each check reports the deletion again.
  if (entry.status == platform::EntryStatus::Missing) {
    state.AlertText = texts.deletion;
    state.FilesDeleted = true;
    return reporter.ReportDeletion(state.AlertText) ? CheckOutcome::Missing
                                                    : CheckOutcome::Abandoned;
  }

  now = SnapshotOf(entry.data);
  // Only read here: while the flag stays set, every check replaces the baseline and raises no
  // change alert.
  if (firstCheck) {
    base = now;
    return CheckOutcome::Compared;
  }

  // Raise, then move that one field. An alert that cannot be shown ends the
  // check: earlier fields stay moved, the rest are found again next time.
  bool shown = true;
  // If size and archive tag both changed and only the archive box fails, SizeKey has moved but
  // ArchiveTag has not; the next check raises the archive alert alone.
  auto rule = [&](bool fires, std::string_view text, auto move) {
    if (!shown || !fires) return;
    state.AlertText = text;
    shown = reporter.ReportAttack(state.AlertText);
    if (shown) move();
  };
  rule(now.SizeKey != base.SizeKey, texts.size, [&] { base.SizeKey = now.SizeKey; });
  rule(now.CreationKey != base.CreationKey, texts.creation,
       [&] { base.CreationKey = now.CreationKey; });
  rule(now.ModifiedKey != base.ModifiedKey, texts.modified,
       [&] { base.ModifiedKey = now.ModifiedKey; });
  // The tags differ here, so a set baseline tag means it was removed.
  rule(base.ReadOnlyTag != now.ReadOnlyTag,
       base.ReadOnlyTag ? texts.readOnlyRemoved : texts.readOnlyAdded,
       [&] { base.ReadOnlyTag = now.ReadOnlyTag; });
  rule(base.CompressedTag != now.CompressedTag,
       now.CompressedTag ? texts.compressed : texts.decompressed,
       [&] { base.CompressedTag = now.CompressedTag; });
  rule(base.ArchiveTag != now.ArchiveTag,
       base.ArchiveTag ? texts.archiveRemoved : texts.archiveAdded,
       [&] { base.ArchiveTag = now.ArchiveTag; });
  return shown ? CheckOutcome::Compared : CheckOutcome::Abandoned;
}

}  // namespace vardigo::engine

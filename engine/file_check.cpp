#include "engine/file_check.h"

#include "engine/file_props.h"

namespace vardigo::engine {

namespace {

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
};

struct FileFields {
  FileSnapshot& now;
  FileSnapshot& base;
  bool firstCheck;
};

FileFields FieldsFor(WatchedFile file, WatchState& s) {
  if (file == WatchedFile::Program) {
    return {s.ProgramNow, s.ProgramBase, s.FirstProgramCheck};
  }
  return {s.ReferenceNow, s.ReferenceBase, s.FirstReferenceCheck};
}

}  // namespace

const AlertTexts& TextsFor(WatchedFile file) {
  return file == WatchedFile::Program ? kProgramTexts : kReferenceTexts;
}

void CheckFile(WatchedFile file, WatchState& state, platform::FileSystem& fs, Reporter& reporter) {
  const AlertTexts& texts = TextsFor(file);
  auto [now, base, firstCheck] = FieldsFor(file, state);

  if (fs.DirEntry(state.WatchPath, kPresenceMask).empty()) {
    state.AlertText = texts.deletion;
    reporter.ReportDeletion(state.AlertText);
    state.FilesDeleted = true;
    return;
  }

  now = TakeSnapshot(fs, state.WatchPath);
  if (firstCheck) {
    base = now;
    return;
  }

  // Raise, then move that one field: a failure in a later rule leaves the
  // earlier fields moved.
  auto raise = [&](std::string_view text) {
    state.AlertText = text;
    reporter.ReportAttack(state.AlertText);
  };
  if (now.SizeKey != base.SizeKey) {
    raise(texts.size);
    base.SizeKey = now.SizeKey;
  }
  if (now.CreationKey != base.CreationKey) {
    raise(texts.creation);
    base.CreationKey = now.CreationKey;
  }
  if (now.ModifiedKey != base.ModifiedKey) {
    raise(texts.modified);
    base.ModifiedKey = now.ModifiedKey;
  }
  if (base.ReadOnlyTag != now.ReadOnlyTag) {
    raise(base.ReadOnlyTag ? texts.readOnlyRemoved : texts.readOnlyAdded);
    base.ReadOnlyTag = now.ReadOnlyTag;
  }
  if (base.CompressedTag != now.CompressedTag) {
    raise(now.CompressedTag ? texts.compressed : texts.decompressed);
    base.CompressedTag = now.CompressedTag;
  }
  if (base.ArchiveTag != now.ArchiveTag) {
    raise(base.ArchiveTag ? texts.archiveRemoved : texts.archiveAdded);
    base.ArchiveTag = now.ArchiveTag;
  }
}

}  // namespace vardigo::engine

#pragma once
// The watch engine's records: what a check compares, and the process-wide
// state it keeps between checks.
#include <cstdint>
#include <optional>
#include <string>

namespace vardigo::engine {

// A directory entry reduced to comparable keys. Never filled: empty texts,
// false tags.
struct FileSnapshot {
  std::string SizeKey;
  std::string CreationKey;
  std::string ModifiedKey;
  bool ReadOnlyTag = false;
  bool ArchiveTag = false;
  bool CompressedTag = false;

  bool operator==(const FileSnapshot&) const = default;
};

// One instance for the process, owned by the program and handed to the
// code that uses it. Starts zeroed.
struct WatchState {
  std::string WatchPath;
  // The chosen program file and the reference file beside it (empty when
  // the path has no folder), set at each choice.
  std::string ProgramPath, ReferencePath;
  FileSnapshot ProgramNow, ProgramBase;
  FileSnapshot ReferenceNow, ReferenceBase;
  bool FirstProgramCheck = false;
  bool FirstReferenceCheck = false;
  // The failure of the file's lookup last told, none while it answers: the
  // user hears of each failure once, and again only when it changes.
  std::optional<std::string> ProgramLookupError;
  std::optional<std::string> ReferenceLookupError;
  bool FilesDeleted = false;
  std::int16_t ScanInterval = 0;
  std::string AlertText;
};

enum class WatchedFile { Program, Reference };

}  // namespace vardigo::engine

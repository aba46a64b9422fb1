/*
 * Turns a scan interval into a timer period and a program path into its folder and reference path,
 * answering nullopt for input it cannot use.
 */
#include "engine/cycle_rules.h"

namespace vardigo::engine {

std::optional<std::int32_t> PeriodFor(std::int16_t seconds) {
  if (seconds < 1) return std::nullopt;
  return static_cast<std::int32_t>(seconds) * 1000;
}

std::optional<std::string> FolderOf(std::string_view path) {
  const auto slash = path.rfind('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  // C:\A\b.exe has its last backslash at index 4, so five characters remain: C:\A\.
  return std::string(path.substr(0, slash + 1));
}

std::optional<std::string> ReferencePathFor(std::string_view programPath) {
  auto folder = FolderOf(programPath);
  if (!folder) return std::nullopt;
  return *folder + std::string(kReferenceName);
}

}  // namespace vardigo::engine

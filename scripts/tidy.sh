#!/usr/bin/env bash
# Runs clang-tidy 19 (.clang-tidy's checks) over the product code: engine/,
# ui/, platform/ with platform/fake and platform/win32, and app/, as each
# build tree compiles it, the headers of those folders included. One version
# everywhere, as another finds other things; Debian 12 and 13 both serve it as
# clang-tidy-19 (scripts/setup.sh).
#   scripts/tidy.sh [BUILD_DIR...]     default: build/native and build/windows
#   scripts/tidy.sh --files F... -- BUILD_DIR...    only those source files
# Each tree needs its compile_commands.json (the build writes it). Ends
# non-zero when anything is found, with each finding and its file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tidy=clang-tidy-19

only=()
if [ "${1:-}" = --files ]; then
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do only+=("$(realpath "$1")"); shift; done
  [ $# -gt 0 ] && shift
fi
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=("$root/build/native" "$root/build/windows")
if ! command -v "$tidy" >/dev/null; then
  echo "$tidy is missing: scripts/setup.sh installs it" >&2
  exit 2
fi

product="^$root/(engine|ui|platform|app)/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
declare -A seen  # a portable file is checked in the first tree that has it
for tree in "${trees[@]}"; do
  db=$tree/compile_commands.json
  if [ ! -f "$db" ]; then
    echo "no $db: build that tree first (cmake --build --preset native)" >&2
    exit 2
  fi
  # The product's sources in this tree, one per line.
  mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | grep -E "$product" |
                           sort -u)
  if [ ${#only[@]} -gt 0 ]; then
    mapfile -t sources < <(printf '%s\n' "${sources[@]}" | grep -Fx -f <(printf '%s\n' "${only[@]}"))
  fi
  fresh=()
  for f in "${sources[@]}"; do
    [ -n "$f" ] && [ -z "${seen[$f]:-}" ] && fresh+=("$f") && seen[$f]=1
  done
  sources=("${fresh[@]}")
  [ ${#sources[@]} -gt 0 ] || continue
  echo "$tidy over ${#sources[@]} files as $tree compiles them"
  # A few at a time: the Wine tests share the machine with this one.
  if ! printf '%s\0' "${sources[@]}" |
      xargs -0 -n 1 -P 4 "$tidy" -p "$tree" --quiet --header-filter="$product" \
        --warnings-as-errors='*' >>"$log" 2>&1; then
    status=1
  fi
done

# A header's findings come once for each file that includes it: each is
# shown once, with the notes and source lines that follow it.
if [ $status -ne 0 ]; then
  grep -v -E '^[0-9]+ (warnings?|errors?)( and [0-9]+ (warnings?|errors?))? (generated|treated as errors)\.?$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing' \
    "$log" | awk '/^\/.*: (warning|error): / { skip = ($0 in shown); shown[$0] = 1 } !skip' || true
  findings=$(grep -E '^/.*: (warning|error): ' "$log" | sort -u | wc -l)
  echo "$tidy: $findings finding(s) in the product code. Fix each one, or, where the check"
  echo "is wrong about that line, suppress it there with // NOLINT(check-name) and a comment"
  echo "saying why; turn a check off in .clang-tidy only with the reason it is noise here."
  exit 1
fi
echo "$tidy: nothing found"

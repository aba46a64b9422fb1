#!/usr/bin/env bash
# Formats the tree's C++ files (.clang-format) with clang-format 19, the one
# version the tree follows: another version lays out the same file otherwise.
# Debian 12 and 13 both serve it as clang-format-19 (scripts/setup.sh).
#   scripts/format.sh              formats every file in place
#   scripts/format.sh --check      changes nothing; names each file that is off
#                                  with the command that formats it, and fails
#   scripts/format.sh [--check] FILE...    those files only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format=clang-format-19

check=no
if [ "${1:-}" = --check ]; then
  check=yes
  shift
fi
if ! command -v "$format" >/dev/null; then
  echo "$format is missing: scripts/setup.sh installs it" >&2
  exit 2
fi

files=()
if [ $# -gt 0 ]; then
  for f in "$@"; do files+=("$(realpath "$f")"); done
else
  # Tracked files and new ones not ignored; without git (an unpacked copy),
  # whatever lies outside the build folders.
  if list=$(git -C "$root" ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' \
            2>/dev/null); then
    while IFS= read -r f; do [ -f "$root/$f" ] && files+=("$root/$f"); done <<<"$list"
  else
    while IFS= read -r -d '' f; do files+=("$f"); done < <(
      find "$root" \( -name build -o -name dist -o -name .git \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
  fi
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ files found under $root" >&2
  exit 2
fi

if [ $check = no ]; then
  "$format" -i -- "${files[@]}"
  exit 0
fi

off=0
formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
for f in "${files[@]}"; do
  # The style is the .clang-format found from the file's folder up: the tree's.
  if ! "$format" -- "$f" >"$formatted"; then
    echo "$format failed on $f"
    off=$((off + 1))
  elif ! cmp -s "$f" "$formatted"; then
    off=$((off + 1))
    echo "${f#"$root"/} is not formatted as .clang-format says; its first differences:"
    diff -u --label "${f#"$root"/}" --label formatted "$f" "$formatted" | sed -n '3,14p' || true
    echo "  fix: $format -i $f"
  fi
done
if [ $off -gt 0 ]; then
  echo "$off of ${#files[@]} C++ files are not formatted; all at once: $root/scripts/format.sh"
  exit 1
fi
echo "all ${#files[@]} C++ files formatted ($("$format" --version))"

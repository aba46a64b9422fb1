#!/usr/bin/env bash
# What the bytes of Vardigo.exe are: its size, then the link map's input
# sections summed by object file (archive members by name), largest first.
#   scripts/exe-size.sh [BUILD_DIR] [COUNT]   default build/windows, 25 rows
# BUILD_DIR is a MinGW-w64 build tree (the linker writes app/Vardigo.map).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/windows}
count=${2:-25}
exe=$tree/bin/Vardigo.exe
map=$tree/app/Vardigo.map
for f in "$exe" "$map"; do
  [ -f "$f" ] || { echo "no $f: build $tree first (cmake --build --preset windows)" >&2; exit 1; }
done
echo "$exe: $(stat -c %s "$exe") bytes"
# A map line " .text  0xADDRESS  0xSIZE  file" names one input section; a long
# section name puts the numbers on the next line. Sections at address 0 were
# dropped, and debug sections are not in a stripped .exe.
awk -v count="$count" '
  /^Linker script and memory map/ { on = 1; next }
  !on { next }
  /^\.[^ ]+/ { out = $1 }
  function hex(s,    n, i) {
    n = 0
    for (i = 3; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return n
  }
  function add(addr, size, file) {
    if (hex(addr) == 0 || out ~ /^\.(debug|stab)/) return
    sub(/.*\//, "", file)
    bytes[file] += hex(size)
    total += hex(size)
  }
  /^ \.[^ ]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +[^ ]/ { add($2, $3, $4); pending = 0; next }
  /^ \.[^ ]+$/ { pending = 1; next }
  pending && /^ +0x[0-9a-f]+ +0x[0-9a-f]+ +[^ ]/ { add($1, $2, $3) }
  { pending = 0 }
  END {
    for (f in bytes) printf "%8d %s\n", bytes[f], f | "sort -rn | head -n " count
    close("sort -rn | head -n " count)
    printf "%8d in all input sections\n", total
  }
' "$map"

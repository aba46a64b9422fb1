#!/usr/bin/env bash
# Builds Vardigo.exe and starts it under Wine on your display.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "Vardigo needs a display, and DISPLAY is not set: run this from a desktop session." >&2
  exit 1
fi
scripts/setup.sh --run
# Running needs no GoogleTest: without it a new tree leaves the tests out
# (make test turns them back on).
tests=()
[ -f build/windows/CMakeCache.txt ] || [ -f /usr/src/googletest/CMakeLists.txt ] ||
  tests=(-DVARDIGO_TESTS=OFF)
cmake --preset windows "${tests[@]}" >/dev/null
cmake --build --preset windows --target Vardigo -j "$(nproc)"
export WINEPREFIX=${VARDIGO_WINEPREFIX:-$PWD/build/run-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine build/windows/bin/Vardigo.exe

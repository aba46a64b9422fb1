#!/usr/bin/env bash
# Runs the real Vardigo.exe under Wine for MINUTES minutes at a 1 s interval
# while its watched files change every few seconds, and prints what it
# counted: changes, alerts expected, boxes, event-list lines, lost, doubled,
# and Vardigo's memory at start and end. Ends non-zero on any loss or double.
#   scripts/soak.sh MINUTES [--seed N]
# Everything lives in build/soak-windows: the tree, a private Wine prefix, a
# private X display, and the logs (soak.log has one line per change).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 MINUTES [--seed N]" >&2; exit 2; }
[ $# -ge 1 ] || usage
minutes=$1
shift
[[ $minutes =~ ^[0-9]+(\.[0-9]+)?$ ]] || usage
seed=()
while [ $# -gt 0 ]; do
  case $1 in
    --seed) [ $# -ge 2 ] || usage; seed=(--seed "$2"); shift 2 ;;
    *) usage ;;
  esac
done

scripts/setup.sh
tree=$PWD/build/soak-windows
state=$tree/soak-state
mkdir -p "$state"
if ! { cmake -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/i686-w64-mingw32.cmake" \
         -DCMAKE_BUILD_TYPE=Release -DVARDIGO_GTEST_SOURCE=/usr/src/googletest &&
       cmake --build "$tree" --target Vardigo vardigo_soak -j2; } >"$state/build.log" 2>&1; then
  cat "$state/build.log" >&2
  echo "the soak driver did not build" >&2
  exit 2
fi

export WINEPREFIX=$tree/soak-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
mkdir -p "$WINEPREFIX"

xvfb=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it when ready.
rm -f "$state/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" \
  >"$state/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$state/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$state/display" ]; then
  cat "$state/xvfb.log" >&2
  echo "Xvfb did not start" >&2
  exit 2
fi
DISPLAY=:$(head -n 1 "$state/display")
export DISPLAY

# The prefix's own server, started here so nothing it leaves behind holds
# this script's output; it returns once it listens.
wineserver -k 2>/dev/null || true
wineserver -p >"$state/wineserver.log" 2>&1
wine wineboot --init >"$state/wineboot.log" 2>&1
# A Wine virtual desktop, as the test fixture has it.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1

log=$(wine winepath -w "$state/soak.log" 2>/dev/null | tr -d '\r')
set +e
wine "$tree/bin/vardigo_soak.exe" --minutes "$minutes" "${seed[@]}" --log "$log" 2>"$state/soak.err"
status=$?
set -e
echo "soak exit status $status (per-change log: $state/soak.log)"
exit "$status"

#!/usr/bin/env bash
# Benchmark: runs the Release Vardigo.exe and a minimal reference program of
# ours side by side under Wine, alternating, on a private X display and in a
# private Wine prefix, and prints one table (docs/benchmark.md says what each
# row is). BENCH_QUICK=1 runs short windows and two rounds, to try it out;
# BENCH_ROUNDS, BENCH_WINDOW, BENCH_TICK_WINDOW and BENCH_BOX_WINDOW (seconds)
# override single settings; BENCH_VARDIGO=path measures another Vardigo.exe
# (an older build, say) against the same reference.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench

if [ "${BENCH_QUICK:-0}" = 1 ]; then
  defaults=(2 10 6 6)
else
  defaults=(10 60 12 20)
fi
export BENCH_ROUNDS=${BENCH_ROUNDS:-${defaults[0]}}
export BENCH_WINDOW=${BENCH_WINDOW:-${defaults[1]}}
export BENCH_TICK_WINDOW=${BENCH_TICK_WINDOW:-${defaults[2]}}
export BENCH_BOX_WINDOW=${BENCH_BOX_WINDOW:-${defaults[3]}}

# What is measured, named before the build: others may commit meanwhile.
if [ -n "${BENCH_VARDIGO:-}" ]; then
  build="Vardigo.exe from $BENCH_VARDIGO"
else
  build="$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . 2>/dev/null || echo ' with uncommitted changes')"
fi

tree=$PWD/build/bench-windows
mkdir -p "$tree"
if ! cmake -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVARDIGO_GTEST_SOURCE=/usr/src/googletest -DVARDIGO_BENCH=ON \
  >"$tree/bench-configure.log" 2>&1; then
  cat "$tree/bench-configure.log" >&2
  exit 1
fi
cmake --build "$tree" --target bench_driver -j 2 >/dev/null

state=$tree/bench-run
prefix=$tree/bench-prefix
rm -rf "$state"
mkdir -p "$state/bin" "$prefix"
echo "$prefix" >"$state/prefix"
# The driver starts both programs from beside itself.
cp "$tree/bin/bench_driver.exe" "$tree/bin/bench_reference.exe" "$state/bin/"
cp "${BENCH_VARDIGO:-$tree/bin/Vardigo.exe}" "$state/bin/Vardigo.exe"

export WINEPREFIX=$prefix WINEDEBUG=-all LANG=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid= server_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# Leftovers of an interrupted run would talk to a display that is gone.
wineserver -k 2>/dev/null || true
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" \
  >"$state/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$state/display" ] && break; sleep 0.1; done
[ -s "$state/display" ] || { echo "Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$state/display")

# Our own wineserver, in the foreground of a background job: its pid is the
# one the probe reads, and nothing of it holds our pipes.
wineserver -f -p >"$state/wineserver.log" 2>&1 &
server_pid=$!
echo "$server_pid" >"$state/server.pid"
if [ ! -f "$prefix/.bench-ready" ]; then
  echo "bench: preparing the Wine prefix" >&2
  wine wineboot --init >"$state/wineboot.log" 2>&1
  # A virtual desktop, as the end-to-end tests use.
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  touch "$prefix/.bench-ready"
fi

echo "bench: $BENCH_ROUNDS rounds, windows of $BENCH_WINDOW s," \
  "strace of $BENCH_TICK_WINDOW s of ticks, box left $BENCH_BOX_WINDOW s" >&2
started=$(date -u '+%Y-%m-%d %H:%M UTC')
BENCH_PROBE=$PWD/bench/probe.sh BENCH_STATE=$state \
  wine "$state/bin/bench_driver.exe" >"$state/driver.tsv" 2> >(tee "$state/driver.log" >&2)
printf 'exe_bytes\tvardigo\t%s\nexe_bytes\treference\t%s\n' \
  "$(stat -c %s "$state/bin/Vardigo.exe")" "$(stat -c %s "$state/bin/bench_reference.exe")" \
  >"$state/files.tsv"
cat "$state/driver.tsv" "$state/probe.tsv" "$state/files.tsv" | tr -d '\r' >"$state/raw.tsv"

{
  echo "Run of $started ($build):" \
    "$BENCH_ROUNDS rounds, windows of $BENCH_WINDOW s, box left $BENCH_BOX_WINDOW s."
  echo
  awk -F '\t' -v window="$BENCH_WINDOW" -v box="$BENCH_BOX_WINDOW" -f bench/table.awk \
    "$state/raw.tsv"
} | tee "$state/table.md"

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

. scripts/windows-tree.sh
windows_build Vardigo bench_driver bench_reference vardigo_desktop_keeper

state=$windows_tree/bench-run
rm -rf "$state"
mkdir -p "$state/bin"
# The driver starts both programs from beside itself; copies, so a rebuild
# meanwhile does not touch them.
cp "$windows_tree/bin/bench_driver.exe" "$windows_tree/bin/bench_reference.exe" "$state/bin/"
cp "${BENCH_VARDIGO:-$windows_tree/bin/Vardigo.exe}" "$state/bin/Vardigo.exe"
wine_start bench
echo "$VARDIGO_WINEPREFIX" >"$state/prefix"

echo "bench: $BENCH_ROUNDS rounds, windows of $BENCH_WINDOW s," \
  "strace of $BENCH_TICK_WINDOW s of ticks, box left $BENCH_BOX_WINDOW s" >&2
started=$(date -u '+%Y-%m-%d %H:%M UTC')
BENCH_PROBE=$PWD/bench/probe.sh BENCH_STATE=$state \
  "$wine_run" "$state/bin/bench_driver.exe" >"$state/driver.tsv" 2> >(tee "$state/driver.log" >&2)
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

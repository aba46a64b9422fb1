#!/usr/bin/env bash
# Benchmark: runs the Release Vardigo.exe and a minimal reference program of
# ours under Wine in pairs, each measurement of one at once followed by the
# same of the other, on a private X display and in a private Wine prefix, and
# prints one table (docs/benchmark.md says what each row is). BENCH_QUICK=1
# runs two short pairs, to try it out. Single settings (seconds, counts):
# BENCH_PAIRS, BENCH_CPU_WINDOW, BENCH_TICK_TRACE, BENCH_IDLE_WINDOW,
# BENCH_BUSY_WINDOW, BENCH_BUSY_TRACE, BENCH_BOX_WINDOW, BENCH_CHANGES,
# BENCH_TRANSIENTS. BENCH_PROFILE=SECONDS profiles ticking instead (perf),
# BENCH_CALLS=SECONDS counts the calls of a tick instead (Wine's relay trace),
# BENCH_INSTRUCTIONS=TICKS the instructions of a tick (callgrind).
# BENCH_VARDIGO=path measures another Vardigo.exe (an older
# build, say); BENCH_REFERENCE=timer runs the reference on its timer alone,
# for a build without change notifications. After each pair Vardigo.exe and
# a second copy of it make a pair of their own for the rows of starting and
# checking every second, beside each ratio in the table: how far the harness
# alone strays from 1.00 (BENCH_SELF=0 leaves it out; BENCH_QUICK leaves it
# out unless BENCH_SELF=1). BENCH_SAME=1 runs only that pair.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench

if [ "${BENCH_QUICK:-0}" = 1 ]; then
  defaults=(2 5 3 3 3 2 2 2 1 0)
else
  defaults=(10 20 4 5 5 3 4 2 2 1)
fi
export BENCH_PAIRS=${BENCH_PAIRS:-${defaults[0]}}
export BENCH_CPU_WINDOW=${BENCH_CPU_WINDOW:-${defaults[1]}}
export BENCH_TICK_TRACE=${BENCH_TICK_TRACE:-${defaults[2]}}
export BENCH_IDLE_WINDOW=${BENCH_IDLE_WINDOW:-${defaults[3]}}
export BENCH_BUSY_WINDOW=${BENCH_BUSY_WINDOW:-${defaults[4]}}
export BENCH_BUSY_TRACE=${BENCH_BUSY_TRACE:-${defaults[5]}}
export BENCH_BOX_WINDOW=${BENCH_BOX_WINDOW:-${defaults[6]}}
export BENCH_CHANGES=${BENCH_CHANGES:-${defaults[7]}}
export BENCH_TRANSIENTS=${BENCH_TRANSIENTS:-${defaults[8]}}
export BENCH_SELF=${BENCH_SELF:-${defaults[9]}}
export BENCH_REFERENCE=${BENCH_REFERENCE:-notified}
# BENCH_PROFILE=SECONDS: instead of the table, where the CPU of a tick goes,
# by module, from perf samples of each program ticking every second.
export BENCH_PROFILE=${BENCH_PROFILE:-0}
# BENCH_CALLS=SECONDS: instead of the table, the calls each program's code
# makes into Wine's DLLs per tick, from Wine's relay trace.
export BENCH_CALLS=${BENCH_CALLS:-0}
# BENCH_INSTRUCTIONS=TICKS: instead of the table, the user-space instructions
# of one steady tick of each, counted by callgrind over TICKS ticks.
export BENCH_INSTRUCTIONS=${BENCH_INSTRUCTIONS:-0}
export BENCH_SAME=${BENCH_SAME:-0}

# What is measured, named before the build: others may commit meanwhile.
if [ -n "${BENCH_VARDIGO:-}" ]; then
  build="Vardigo.exe from $BENCH_VARDIGO"
else
  build="$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . 2>/dev/null || echo ' with uncommitted changes')"
fi

. scripts/windows-tree.sh

if [ "$BENCH_INSTRUCTIONS" != 0 ]; then
  windows_build bench_tick_instructions vardigo_desktop_keeper
  state=$windows_tree/bench-run
  rm -rf "$state"
  mkdir -p "$state/bin"
  cp "$windows_tree/bin/bench_tick_instructions.exe" "$state/bin/"
  wine_start bench
  echo "bench: the instructions of $BENCH_INSTRUCTIONS ticks, under callgrind" >&2
  started=$(date -u '+%Y-%m-%d %H:%M UTC')
  # Wine runs under valgrind as it is; the counting is switched on and off
  # by the program itself, around each program's ticks.
  WINEPREFIX=$VARDIGO_WINEPREFIX WINEDEBUG=-all \
    valgrind --tool=callgrind --instr-atstart=no --trace-children=yes \
    --callgrind-out-file="$state/callgrind.%p" \
    wine "$state/bin/bench_tick_instructions.exe" >"$state/instructions.log" 2>&1
  {
    echo "Run of $started ($build): $BENCH_INSTRUCTIONS ticks each, under callgrind."
    echo
    awk -v ticks="$BENCH_INSTRUCTIONS" '
      /^desc: Trigger: Client Request: / { name = $NF }
      /^summary: / { n[name] = $2 }
      END {
        if (!("vardigo" in n) || !("reference" in n)) { print "no counts: see instructions.log"; exit 1 }
        a = n["vardigo"] / ticks; b = n["reference"] / ticks
        print "| user-space instructions of one steady tick | Vardigo | reference | difference |"
        print "|---|---|---|---|"
        printf "| all (callgrind, %d ticks each) | %.0f | %.0f | %+.0f (%+.1f%%) |\n", ticks, a, b, a - b, (a - b) * 100 / b
      }' "$state"/callgrind.*
  } | tee "$state/table.md"
  exit 0
fi

windows_build Vardigo bench_driver bench_reference bench_floor vardigo_desktop_keeper

state=$windows_tree/bench-run
rm -rf "$state"
mkdir -p "$state/bin"
# The driver starts both programs from beside itself; copies, so a rebuild
# meanwhile does not touch them.
cp "$windows_tree/bin/bench_driver.exe" "$windows_tree/bin/bench_reference.exe" \
  "$windows_tree/bin/bench_floor.exe" "$state/bin/"
cp "${BENCH_VARDIGO:-$windows_tree/bin/Vardigo.exe}" "$state/bin/Vardigo.exe"
reference_is="reference $BENCH_REFERENCE"
# The copy under a name of its own: the probe finds a program by its process
# name.
if [ "$BENCH_SAME" != 0 ] || [ "$BENCH_SELF" != 0 ]; then
  cp "$state/bin/Vardigo.exe" "$state/bin/VardigoSame.exe"
fi
if [ "$BENCH_SAME" != 0 ]; then
  reference_is="only Vardigo.exe against a second copy of itself"
  files=(self Vardigo.exe copy VardigoSame.exe)
else
  files=(vardigo Vardigo.exe reference bench_reference.exe)
  if [ "$BENCH_SELF" != 0 ] && [ "$BENCH_PROFILE" = 0 ] && [ "$BENCH_CALLS" = 0 ]; then
    reference_is="$reference_is; after each pair, Vardigo.exe against a second copy of itself"
  fi
fi
wine_start bench
echo "$VARDIGO_WINEPREFIX" >"$state/prefix"

echo "bench: $BENCH_PAIRS pairs; $reference_is" >&2
started=$(date -u '+%Y-%m-%d %H:%M UTC')
BENCH_PROBE=$PWD/bench/probe.sh BENCH_STATE=$state \
  "$wine_run" "$state/bin/bench_driver.exe" >"$state/driver.tsv" \
  2> >(tee "$state/driver.log" | grep --line-buffered '^bench:' >&2)
ended=$(date -u '+%H:%M UTC')
printf 'exe_bytes\t%s\t0\t%s\nexe_bytes\t%s\t0\t%s\n' \
  "${files[0]}" "$(stat -c %s "$state/bin/${files[1]}")" \
  "${files[2]}" "$(stat -c %s "$state/bin/${files[3]}")" >"$state/files.tsv"
cat "$state/driver.tsv" "$state/probe.tsv" "$state/files.tsv" | tr -d '\r' >"$state/raw.tsv"

{
  echo "Run of $started to $ended ($build): $BENCH_PAIRS pairs; $reference_is;" \
    "windows of $BENCH_CPU_WINDOW s at 1 s, $BENCH_IDLE_WINDOW s idle," \
    "$BENCH_BUSY_WINDOW s busy, $BENCH_BOX_WINDOW s of box."
  echo
  awk -F '\t' -v cpu="$BENCH_CPU_WINDOW" -v idle="$BENCH_IDLE_WINDOW" -v busy="$BENCH_BUSY_WINDOW" \
    -v busyTrace="$BENCH_BUSY_TRACE" -v box="$BENCH_BOX_WINDOW" -v profile="$BENCH_PROFILE" -v calls="$BENCH_CALLS" \
    -f bench/table.awk "$state/raw.tsv" |
    # Against itself only the rows of starting and checking at 1 s were run.
    if [ "$BENCH_SAME" != 0 ]; then awk -F ' \\| ' '$2 != "–" && $2 != "0 of 0"'; else cat; fi
  if [ "$BENCH_CALLS" != 0 ]; then
    echo
    awk -f bench/calls.awk "$state/raw.tsv" "$state/driver.log"
  fi
} | tee "$state/table.md"

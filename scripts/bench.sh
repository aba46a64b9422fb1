#!/usr/bin/env bash
# Benchmark: runs the Release Vardigo.exe and a minimal reference program of
# ours side by side under Wine, alternating, on a private X display and in a
# private Wine prefix, and prints one table (docs/benchmark.md says what each
# row is). BENCH_QUICK=1 runs short windows and two rounds, to try it out;
# BENCH_ROUNDS, BENCH_WINDOW, BENCH_TICK_WINDOW and BENCH_BOX_WINDOW (seconds)
# override single settings.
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
mkdir -p "$state" "$prefix"
echo "$prefix" >"$state/prefix"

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
  wine "$tree/bin/bench_driver.exe" >"$state/driver.tsv" 2> >(tee "$state/driver.log" >&2)
printf 'exe_bytes\tvardigo\t%s\nexe_bytes\treference\t%s\n' \
  "$(stat -c %s "$tree/bin/Vardigo.exe")" "$(stat -c %s "$tree/bin/bench_reference.exe")" \
  >"$state/files.tsv"
cat "$state/driver.tsv" "$state/probe.tsv" "$state/files.tsv" | tr -d '\r' >"$state/raw.tsv"

{
  echo "Run of $started, $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . 2>/dev/null || echo ' (with uncommitted changes)');" \
    "$BENCH_ROUNDS rounds, windows of $BENCH_WINDOW s, box left $BENCH_BOX_WINDOW s."
  echo
  awk -F '\t' -v window="$BENCH_WINDOW" -v box="$BENCH_BOX_WINDOW" '
    { key = $1 SUBSEP $2; n[key]++; v[key, n[key]] = $3 + 0 }
    function sorted(key,    i, j, x) {
      for (i = 1; i <= n[key]; i++) s[i] = v[key, i]
      for (i = 2; i <= n[key]; i++) { x = s[i]; for (j = i - 1; j >= 1 && s[j] > x; j--) s[j + 1] = s[j]; s[j + 1] = x }
      return n[key]
    }
    function median(key,    k) {
      k = sorted(key)
      return k % 2 ? s[(k + 1) / 2] : (s[k / 2] + s[k / 2 + 1]) / 2
    }
    function least(key) { sorted(key); return s[1] }
    function fmt(x, digits) { return sprintf("%." digits "f", x) }
    function ratio(a, b) { return b > 0 ? fmt(a / b, 2) : "–" }
    # One row: the median of every reading of a metric for each program.
    function row(label, metric, digits,    a, b, ka, kb) {
      ka = metric SUBSEP "vardigo"; kb = metric SUBSEP "reference"
      a = (ka in n) ? median(ka) : ""; b = (kb in n) ? median(kb) : ""
      printf "| %s | %s | %s | %s |\n", label, a == "" ? "–" : fmt(a, digits),
        b == "" ? "–" : fmt(b, digits), (a == "" || b == "") ? "–" : ratio(a, b)
    }
    END {
      va = "launch_ms" SUBSEP "vardigo"; re = "launch_ms" SUBSEP "reference"
      print "| | Vardigo | reference | ratio |"
      print "|---|---|---|---|"
      printf "| launch to chooser visible, ms (min / median of %d / %d starts) | %s / %s | %s / %s | %s / %s |\n",
        n[va], n[re], fmt(least(va), 0), fmt(median(va), 0), fmt(least(re), 0), fmt(median(re), 0),
        ratio(least(va), least(re)), ratio(median(va), median(re))
      row("peak RSS (VmHWM), chooser open, kB", "chooser_hwm_kb", 0)
      row("anonymous RSS (RssAnon), chooser open, kB", "chooser_anon_kb", 0)
      row("peak RSS after " window " s checking at 1 s, kB", "after60_hwm_kb", 0)
      row("anonymous RSS after " window " s checking at 1 s, kB", "after60_anon_kb", 0)
      row("CPU over " window " s not checking, ms", "idle_cpu_ms", 1)
      row("context switches over " window " s not checking", "idle_ctxsw", 0)
      row("CPU over " window " s checking at 10 s, ms", "tick10_cpu_ms", 1)
      row("context switches over " window " s checking at 10 s", "tick10_ctxsw", 0)
      row("CPU over " window " s checking at 1 s, ms", "tick1_cpu_ms", 1)
      row("context switches over " window " s checking at 1 s", "tick1_ctxsw", 0)
      row("wineserver CPU over " window " s checking at 1 s, ms", "tick1_server_ms", 1)
      row("client syscalls per tick", "tick_syscalls", 0)
      row("of which opens (openat)", "tick_opens", 0)
      row("wineserver round trips per tick", "tick_roundtrips", 0)
      row("wakeups (context switches) while an alert box waits " box " s", "box_ctxsw", 0)
      row("syscalls while an alert box waits " box " s", "box_syscalls", 0)
      row("wineserver round trips while an alert box waits " box " s", "box_roundtrips", 0)
      row(".exe bytes", "exe_bytes", 0)
      print ""
      for (p = 1; p <= 2; p++) {
        name = p == 1 ? "vardigo" : "reference"
        k = "tick_count" SUBSEP name
        if (!(k in n)) continue
        total = 0
        for (i = 1; i <= n[k]; i++) total += v[k, i]
        printf "%s: %d whole ticks traced in %d runs; syscalls per tick from %d to %d.\n", name,
          total, n[k], least("tick_syscalls_min" SUBSEP name), (sorted("tick_syscalls_max" SUBSEP name) ? s[n["tick_syscalls_max" SUBSEP name]] : 0)
      }
    }' "$state/raw.tsv"
} | tee "$state/table.md"

#!/bin/sh
# What Linux sees of one program of the benchmark, run by the driver at each
# measuring point:
#   probe.sh STATE status PROGRAM EXE METRIC 0 PAIR        memory now
#   probe.sh STATE window PROGRAM EXE METRIC SECONDS PAIR  CPU and context switches over SECONDS
#   probe.sh STATE strace PROGRAM EXE METRIC SECONDS PAIR  syscalls over SECONDS, cut into bursts
#   probe.sh STATE perf PROGRAM EXE METRIC SECONDS PAIR    CPU samples over SECONDS, by module
# STATE is the run's folder: it names the Wine prefix, and every reading is
# appended to STATE/probe.tsv as "metric TAB program TAB pair TAB value".
set -eu
state=$1 action=$2 program=$3 exe=$4 metric=$5 seconds=$6 pair=$7
# Wine does not wait for a Linux child to end: the driver waits for this file.
trap 'echo $? >"$state/done.tmp" && mv "$state/done.tmp" "$state/done"' EXIT
prefix=$(cat "$state/prefix")
out=$state/probe.tsv

# The Linux process in this run's prefix whose name matches the pattern. Wine
# names a process after its program (cut to the kernel's 15 characters); its
# command line may be blank. The server is wineserver32 or wineserver64 on
# Debian.
in_prefix() {
  for dir in /proc/[0-9]*; do
    comm=
    { read -r comm <"$dir/comm"; } 2>/dev/null || continue
    case $comm in $1) ;; *) continue ;; esac
    # Another prefix's process of the same name may end while we look.
    if { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
      echo "${dir#/proc/}"
      return
    fi
  done
}
pid=$(in_prefix "$(printf '%.15s' "$exe")")
if [ -z "$pid" ]; then
  echo "probe: no process $exe in $prefix; the prefix holds:" >&2
  for dir in /proc/[0-9]*; do
    { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
    printf '  %s %s\n' "${dir#/proc/}" "$(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null)" >&2
  done
  exit 1
fi

record() { printf '%s\t%s\t%s\t%s\n' "$1" "$program" "$pair" "$2" >>"$out"; }

# CPU time in ns and context switches, summed over every thread of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}

case $action in
status)
  awk -v m="$metric" -v p="$program" -v n="$pair" '
    /^VmHWM:/ { printf "%s_hwm_kb\t%s\t%s\t%s\n", m, p, n, $2 }
    /^RssAnon:/ { printf "%s_anon_kb\t%s\t%s\t%s\n", m, p, n, $2 }' /proc/"$pid"/status >>"$out"
  ;;
window)
  c0=$(cpu_ns "$pid") s0=$(switches "$pid")
  sleep "$seconds"
  c1=$(cpu_ns "$pid") s1=$(switches "$pid")
  record "${metric}_cpu_ms" "$(awk -v a="$c0" -v b="$c1" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')"
  record "${metric}_ctxsw" $((s1 - s0))
  ;;
strace)
  mkdir -p "$state/strace"
  log=$state/strace/$program-$metric-$(date +%H%M%S).log
  # Every thread of the process; -y names each descriptor, so requests to
  # the wineserver (written to the thread's request pipe) can be told apart.
  timeout -s INT "$seconds" strace -f -qq -tt -y -s 0 -o "$log" -p "$pid" || true
  awk -v m="$metric" -v p="$program" -v n="$pair" -f "$(dirname "$0")/strace_counts.awk" \
    "$log" "$log" >>"$out"
  ;;
perf)
  # Where the CPU goes, by the file the sampled code lies in (the program's
  # own code, Wine's DLLs and Unix libraries, the kernel): the samples of
  # every thread at 20 kHz, one reading per module.
  mkdir -p "$state/perf"
  data=$state/perf/$program-$metric-$pair.data
  perf record -q -F 20000 -e cpu-clock -p "$pid" -o "$data" -- sleep "$seconds" >/dev/null 2>&1
  perf report -i "$data" --stdio --sort dso -F sample,dso 2>/dev/null |
    awk -v m="$metric" -v p="$program" -v n="$pair" '!/^#/ && NF >= 2 {
      count = $1; $1 = ""; sub(/^ +/, ""); sub(/ +$/, "")
      printf "%s_samples:%s\t%s\t%s\t%s\n", m, $0, p, n, count }' >>"$out"
  ;;
*)
  echo "probe: unknown action $action" >&2
  exit 1
  ;;
esac

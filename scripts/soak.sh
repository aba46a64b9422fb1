#!/usr/bin/env bash
# Runs the real Vardigo.exe under Wine for MINUTES minutes while its watched
# files change every few seconds, and prints what it counted: changes, alerts
# expected, boxes, event-list lines, lost, late, doubled, and Vardigo's memory
# at start and end. Ends non-zero on any loss, lateness or double.
#   scripts/soak.sh MINUTES [--interval N] [--timer-only] [--seed N]
# --interval is the checking interval in seconds (1 by default). Each alert
# is expected within about a second of its change, as change notifications
# bring the check forward; --timer-only expects it within one period instead
# (a build without them).
# Built in the Windows tree; runs in a prefix and display of its own,
# build/windows/soak-iN-{prefix,state}, with the programs copied there so a
# rebuild meanwhile does not touch them; soak.log there has one line per change.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 MINUTES [--interval N] [--timer-only] [--seed N]" >&2; exit 2; }
[ $# -ge 1 ] || usage
minutes=$1
shift
[[ $minutes =~ ^[0-9]+(\.[0-9]+)?$ ]] || usage
interval=1
options=()
while [ $# -gt 0 ]; do
  case $1 in
    --seed) [ $# -ge 2 ] || usage; options+=(--seed "$2"); shift 2 ;;
    --interval) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; interval=$2; shift 2 ;;
    --timer-only) options+=(--timer-only); shift ;;
    *) usage ;;
  esac
done

scripts/setup.sh
. scripts/windows-tree.sh
windows_build Vardigo vardigo_soak vardigo_desktop_keeper || exit 2

name=soak-i$interval
run=$windows_tree/$name-run
rm -rf "$run"
mkdir -p "$run"
# The soak driver starts Vardigo.exe from beside itself.
cp "$windows_tree/bin/Vardigo.exe" "$windows_tree/bin/vardigo_soak.exe" "$run/"
wine_start "$name"

log=$("$wine_run" winepath -w "$run/soak.log" 2>/dev/null | tr -d '\r')
set +e
"$wine_run" "$run/vardigo_soak.exe" --minutes "$minutes" --interval "$interval" \
  ${options[@]+"${options[@]}"} --log "$log" 2>"$run/soak.err"
status=$?
set -e
echo "soak exit status $status (per-change log: $run/soak.log)"
exit "$status"

#!/usr/bin/env bash
# The test kit as make dist packs it, unpacked and run by its own
# run-tests.cmd under Wine's cmd, as a Windows user would run it: every
# program runs, none fails, a line tells when each starts and what it ended
# with, and the last line sums up what ran.
#   kit_under_wine.sh WORK_DIR WINE_RUN VARDIGO-VERSION GTEST_OPTION MAKE_DIST_COMMAND...
set -euo pipefail
work=$1 wine_run=$2 release=$3 option=$4
shift 4
rm -rf "$work"
mkdir -p "$work/dist"
"$@" --out "$work/dist" >/dev/null
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$work/dist/$release-win32-tests.zip" "$work"
kit=$work/$release-tests
cd "$kit"
contents() { find "$kit" -type f -exec sha256sum {} + | sort; }
before=$(contents)
status=0
"$wine_run" cmd /c run-tests.cmd "$option" </dev/null >"$work/out.txt" 2>&1 || status=$?
tr -d '\r' <"$work/out.txt" >"$work/summary.txt"
summary=$(tail -n 1 "$work/summary.txt")
echo "$summary"
fail() {
  echo "FAILED: $*" >&2
  # The log names its own path; under Wine that is the prefix's %TEMP%.
  log=$("$wine_run" winepath -u "${summary##*the log is }" 2>/dev/null | tr -d '\r') || true
  [ -f "$log" ] && tr -d '\r' <"$log" | tail -n 60 >&2
  exit 1
}
pattern='^Vardigo .* test kit: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped, ([0-9]+) of ([0-9]+) programs failed; the log is .+$'
[[ $summary =~ $pattern ]] || fail "the last line is no summary"
[ "${BASH_REMATCH[5]}" -eq 4 ] || fail "the kit ran ${BASH_REMATCH[5]} programs, not 4"
[ "${BASH_REMATCH[1]}" -gt 0 ] || fail "no test passed"
[ "${BASH_REMATCH[2]}" -eq 0 ] && [ "${BASH_REMATCH[4]}" -eq 0 ] || fail "a test failed"
[ $status -eq 0 ] || fail "run-tests.cmd exited $status"
log=$("$wine_run" winepath -u "${summary##*the log is }" 2>/dev/null | tr -d '\r')
[ -f "$log" ] || fail "no log at ${summary##*the log is }"
# Before the summary, two lines for each program in turn: when it starts, and
# what it ended with; together they make the summary.
mapfile -t lines < <(sed '$d' "$work/summary.txt")
programs=${BASH_REMATCH[5]} sums=(0 0 0) names=" "
summed=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}")
[ ${#lines[@]} -eq $((2 * programs)) ] ||
  fail "run-tests.cmd printed ${#lines[@]} lines before its summary, not two for each of $programs programs"
for ((i = 1; i <= programs; i++)); do
  start=${lines[2 * i - 2]} end=${lines[2 * i - 1]}
  [[ $start =~ ^\[$i/$programs\]\ ([a-z0-9_]+):\ running$ ]] ||
    fail "line $((2 * i - 1)) is '$start', not the start of program $i of $programs"
  name=${BASH_REMATCH[1]}
  [[ $names != *" $name "* ]] || fail "$name ran twice"
  names+="$name "
  [[ $end =~ ^\[$i/$programs\]\ $name:\ ([0-9]+)\ passed,\ ([0-9]+)\ failed,\ ([0-9]+)\ skipped$ ]] ||
    fail "line $((2 * i)) is '$end', not what $name ended with"
  got=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}")
  for j in 0 1 2; do sums[j]=$((sums[j] + got[j])); done
  # What GoogleTest itself said at the end of that program, from the log.
  said=$(tr -d '\r' <"$log" | awk -v name="$name" '
    /^==== / { here = ($2 == name) }
    here && $2 == "PASSED" { p += $4 }
    here && $2 == "FAILED" && $6 == "listed" { f += $4 }
    here && $2 == "SKIPPED" && $6 == "listed" { s += $4 }
    END { printf "%d %d %d", p, f, s }')
  [ "$said" = "${got[*]}" ] ||
    fail "$name's line says ${got[*]} passed, failed, skipped; its own output says $said"
done
[ "${sums[*]}" = "${summed[*]}" ] ||
  fail "the programs' lines add up to ${sums[*]} passed, failed, skipped; the summary says ${summed[*]}"
# The filter holds a test that cannot mean anything in this prefix (the
# pointer over a window too narrow at 96 dpi): it is counted as skipped.
[ "${summed[2]}" -gt 0 ] || fail "no test was counted as skipped"
# What it made goes with it.
[ "$(contents)" = "$before" ] || fail "the kit's folder changed"

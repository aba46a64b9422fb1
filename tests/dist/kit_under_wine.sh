#!/usr/bin/env bash
# The test kit as make dist packs it, unpacked and run by its own
# run-tests.cmd under Wine's cmd, as a Windows user would run it: every
# program runs, none fails, and the last line sums up what ran.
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
# What it made goes with it.
[ "$(contents)" = "$before" ] || fail "the kit's folder changed"

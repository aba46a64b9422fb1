#!/usr/bin/env bash
# What make run prints: a build that works says only that it builds, and the
# lines on the screen when Vardigo starts are where the stand-in install is
# and how to make it tell something; a build that fails shows its own output
# and starts nothing. scripts/run.sh runs in a small tree of its own, whose
# "Vardigo" target prints like a compiler, with wine and wineboot stand-ins.
#   run_output_test.sh SOURCE_TREE WORK_DIR
set -uo pipefail
src=$1 work=$2
rm -rf "$work"
tree=$work/tree
mkdir -p "$tree/scripts" "$work/bin" "$work/wine-fonts"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cp "$src/scripts/run.sh" "$src/scripts/wine-fonts.sh" "$tree/scripts/"
# Nothing to install here: the packages are not what this holds.
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup.sh"
cat >"$tree/CMakePresets.json" <<'EOF'
{
  "version": 6,
  "configurePresets": [{"name": "windows", "binaryDir": "${sourceDir}/build/windows"}],
  "buildPresets": [{"name": "windows", "configurePreset": "windows"}]
}
EOF
cat >"$tree/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(RunOutput NONE)
add_custom_target(Vardigo ALL COMMAND sh ${CMAKE_SOURCE_DIR}/compile.sh ${CMAKE_BINARY_DIR}/bin)
EOF
compiles() {
  printf '#!/bin/sh\necho "compiling app/main.cpp"\nmkdir -p "$1" && : >"$1/Vardigo.exe"\n' \
    >"$tree/compile.sh"
}
breaks() {
  printf '#!/bin/sh\necho "app/main.cpp:1:1: error: the compiler stops here" >&2\nexit 1\n' \
    >"$tree/compile.sh"
}
# wine says what it was asked to start; wineboot makes a prefix's folders.
printf '#!/bin/sh\necho "wine started $*"\n' >"$work/bin/wine"
printf '#!/bin/sh\necho "wineboot making $WINEPREFIX"\nmkdir -p "$WINEPREFIX/drive_c/windows/Fonts"\n' \
  >"$work/bin/wineboot"
chmod +x "$work/bin/wine" "$work/bin/wineboot" "$tree/scripts/setup.sh"
run() {
  (cd "$tree" && PATH=$work/bin:$PATH DISPLAY=:1 VARDIGO_WINE_FONTS=$work/wine-fonts \
    scripts/run.sh </dev/null 2>&1)
}

install_dir=$tree/build/run-prefix/drive_c/Program\ Files/Ad-Aware
hints=("A stand-in install to watch (not the product): $install_dir"
  "To see an alert: choose C:\\Program Files\\Ad-Aware\\Ad-aware.exe, press \"Start Checking!\", then"
  "  touch \"$install_dir/reflist.sig\""
  "wine started build/windows/bin/Vardigo.exe")
# A first run makes the prefix; a second finds it.
compiles
for pass in first second; do
  out=$(run)
  status=$?
  [ $status -eq 0 ] || fail "the $pass run exited $status: $out"
  mapfile -t lines <<<"$out"
  n=${#lines[@]}
  if [ "$n" -lt 4 ]; then
    fail "the $pass run printed $n lines: $out"
    continue
  fi
  for i in 0 1 2 3; do
    [ "${lines[n - 4 + i]}" = "${hints[i]}" ] ||
      fail "the $pass run's line $((n - 3 + i)) of $n is '${lines[n - 4 + i]}', not '${hints[i]}'"
  done
  for ((i = 0; i < n - 4; i++)); do
    case ${lines[i]} in
    "Building Vardigo.exe (its output goes to build/run-build.log)") ;;
    "Making the Wine prefix $tree/build/run-prefix (once;"*) [ $pass = first ] || fail "the $pass run made the prefix again" ;;
    *) fail "the $pass run printed '${lines[i]}' before its hints" ;;
    esac
  done
  [ -f "$install_dir/reflist.sig" ] || fail "the $pass run laid no stand-in at $install_dir"
done

breaks
out=$(run)
status=$?
[ $status -eq 1 ] || fail "a failed build left make run with status $status"
grep -qxF "app/main.cpp:1:1: error: the compiler stops here" <<<"$out" ||
  fail "a failed build did not show the compiler's words: $out"
[ "$(tail -n 1 <<<"$out")" = "The build of Vardigo.exe failed: its output is above and in build/run-build.log." ] ||
  fail "a failed build did not end by saying so: $out"
! grep -q "wine started" <<<"$out" || fail "Vardigo started after a failed build"

[ $failures -eq 0 ] || exit 1
echo "a build that works says only that it builds; one that fails shows its own output"

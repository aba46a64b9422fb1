#!/usr/bin/env bash
# Builds Vardigo.exe and starts it under Wine on your display.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "Vardigo needs a display, and DISPLAY is not set: run this from a desktop session." >&2
  exit 1
fi
fonts=scripts/wine-fonts.sh
# A prefix the user names is theirs: it is looked at, never changed, and
# nothing is laid there. Wine would make an empty prefix of any other folder,
# where the chooser finds nothing to choose.
if [ -n "${VARDIGO_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$VARDIGO_WINEPREFIX
  if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "VARDIGO_WINEPREFIX=$WINEPREFIX is not a Wine prefix (it has no system.reg and drive_c)." >&2
    echo "Name the prefix your Ad-Aware is installed in, or make one with:" >&2
    echo "  WINEPREFIX=\"$WINEPREFIX\" wineboot --init" >&2
    exit 1
  fi
  if ! missing=$("$fonts" missing "$WINEPREFIX"); then
    echo "note: $WINEPREFIX lacks Wine's own fonts ($(echo $missing)), so captions and texts may draw wrong; add them with: $fonts link \"$WINEPREFIX\"" >&2
  fi
  [ -z "${VARDIGO_DPI:-}" ] ||
    echo "note: VARDIGO_DPI is for make run's own prefix; in yours, set the DPI with winecfg (Graphics)" >&2
fi
scripts/setup.sh --run
# Running needs no GoogleTest: without it a new tree leaves the tests out
# (make test turns them back on).
tests=()
[ -f build/windows/CMakeCache.txt ] || [ -f /usr/src/googletest/CMakeLists.txt ] ||
  tests=(-DVARDIGO_TESTS=OFF)
# Quiet when it works; when it fails, the build's own words, then where they
# are kept.
mkdir -p build
build_log=build/run-build.log
echo "Building Vardigo.exe (its output goes to $build_log)"
if ! { cmake --preset windows "${tests[@]}" &&
  cmake --build --preset windows --target Vardigo -j "$(nproc)"; } >"$build_log" 2>&1; then
  cat "$build_log" >&2
  echo "The build of Vardigo.exe failed: its output is above and in $build_log." >&2
  exit 1
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${VARDIGO_WINEPREFIX:-}" ]; then
  # A first run in our own prefix has something to watch: a stand-in for the
  # product's two files, each laid only when missing so that what the user
  # did to it stays. Named, as the tests' prefixes are: with Debian's wine64
  # installed the wineserver would make a new prefix 64-bit.
  export WINEPREFIX=$PWD/build/run-prefix
  export WINEARCH=win32
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "Making the Wine prefix $WINEPREFIX (once; Wine's messages go to $WINEPREFIX.log)"
    wineboot --init >"$WINEPREFIX.log" 2>&1
  fi
  # Caption buttons and dialogs are drawn with Wine's own fonts.
  "$fonts" link "$WINEPREFIX"
  # VARDIGO_DPI=144 shows Vardigo at 150 %: Wine reads it when a program
  # starts, so it holds for this run's Vardigo on; 96 puts it back.
  if [ -n "${VARDIGO_DPI:-}" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$VARDIGO_DPI" /f \
      >>"$WINEPREFIX.log" 2>&1
  fi
  install_dir="$WINEPREFIX/drive_c/Program Files/Ad-Aware"
  mkdir -p "$install_dir"
  for name in Ad-aware.exe reflist.sig; do
    [ -e "$install_dir/$name" ] && continue
    printf '%s\r\n' \
      "A stand-in for trying Vardigo: this is not Ad-Aware, and not a program." \
      "scripts/run.sh laid it here because the prefix had no install to watch." \
      "Choose Ad-aware.exe in Vardigo's chooser and press Start Checking!, then" \
      "touch, change or delete this file: Vardigo tells you at once." \
      >"$install_dir/$name"
  done
  # The last lines before Vardigo starts: what there is to watch, and how
  # to make it tell something.
  echo "A stand-in install to watch (not the product): $install_dir"
  echo "To see an alert: choose C:\\Program Files\\Ad-Aware\\Ad-aware.exe, press \"Start Checking!\", then"
  echo "  touch \"$install_dir/reflist.sig\""
else
  echo "Starting Vardigo in $WINEPREFIX, which is only looked at"
fi
exec wine build/windows/bin/Vardigo.exe

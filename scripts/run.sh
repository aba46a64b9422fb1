#!/usr/bin/env bash
# Builds Vardigo.exe and starts it under Wine on your display.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "Vardigo needs a display, and DISPLAY is not set: run this from a desktop session." >&2
  exit 1
fi
scripts/setup.sh --run
# Running needs no GoogleTest: without it a new tree leaves the tests out
# (make test turns them back on).
tests=()
[ -f build/windows/CMakeCache.txt ] || [ -f /usr/src/googletest/CMakeLists.txt ] ||
  tests=(-DVARDIGO_TESTS=OFF)
cmake --preset windows "${tests[@]}" >/dev/null
cmake --build --preset windows --target Vardigo -j "$(nproc)"
export WINEPREFIX=${VARDIGO_WINEPREFIX:-$PWD/build/run-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# A first run in our own prefix has something to watch: a stand-in for the
# product's two files, each laid only when missing so that what the user did
# to it stays. A prefix the user names is theirs: nothing is laid there.
if [ -z "${VARDIGO_WINEPREFIX:-}" ]; then
  # Named, as the tests' prefixes are: with Debian's wine64 installed the
  # wineserver would make a new prefix 64-bit.
  export WINEARCH=win32
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "Making the Wine prefix $WINEPREFIX (once; Wine's messages go to $WINEPREFIX.log)"
    wineboot --init >"$WINEPREFIX.log" 2>&1
  fi
  # Caption buttons and dialogs are drawn with Wine's own fonts, which Wine 8
  # does not find where Debian puts them (the tests' prefixes link them too).
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  for font in /usr/share/wine/fonts/*; do
    [ -e "$font" ] && [ -d "$fonts" ] && [ ! -e "$fonts/${font##*/}" ] && ln -s "$font" "$fonts/"
  done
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
  echo "To see an alert: choose C:\\Program Files\\Ad-Aware\\Ad-aware.exe, press \"Start Checking!\", then"
  echo "  touch \"$install_dir/reflist.sig\""
fi
exec wine build/windows/bin/Vardigo.exe

#!/usr/bin/env bash
# Makes the README's pictures from a real run: the end-to-end driver walks
# Vardigo.exe through a short tour on a private Wine desktop, and at each stop
# this script photographs the screen. Then the same in prefixes set to 144
# and 192 dpi.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --screenshots
. scripts/windows-tree.sh
windows_build Vardigo vardigo_e2e vardigo_desktop_keeper
markers=$PWD/build/shots
mkdir -p docs

# tour PREFIX_NAME TEST [DPI]: runs DISABLED_Screenshots.TEST in its own
# prefix and display, and takes each picture it asks for.
tour() {
  rm -rf "$markers"
  mkdir -p "$markers"
  # The fixture sets the prefix's DPI (LogPixels) before the desktop starts.
  VARDIGO_WINE_DPI=${3:-96} wine_start "$1"
  VARDIGO_SHOTS=$("$wine_run" winepath -w "$markers" | tr -d '\r') \
    "$wine_run" "$windows_tree/bin/vardigo_e2e.exe" --gtest_also_run_disabled_tests \
    --gtest_filter="DISABLED_Screenshots.$2" &
  driver=$!
  while kill -0 "$driver" 2>/dev/null; do
    for ready in "$markers"/*.ready; do
      [ -e "$ready" ] || continue
      name=$(basename "$ready" .ready)
      read -r x y w h <"$ready"
      sleep 0.5  # let the window finish painting
      import -window root -crop "${w}x${h}+${x}+${y}" +repage "docs/$name.png"
      echo "docs/$name.png"
      rm "$ready"
      touch "$markers/$name.done"
    done
    sleep 0.2
  done
  wait "$driver"
  "${wine_fixture[0]}" stop "${wine_fixture[@]:1}"
}

tour shots Tour
tour shots144 At144Dpi 144
tour shots192 At192Dpi 192

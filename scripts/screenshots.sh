#!/usr/bin/env bash
# Makes the README's pictures from a real run: the end-to-end driver walks
# Vardigo.exe through a short tour in a private Wine desktop, and at each stop
# this script photographs the screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --screenshots
cmake --preset windows >/dev/null
cmake --build --preset windows --target Vardigo vardigo_e2e -j "$(nproc)"

state=$PWD/build/shots
rm -rf "$state/markers"
mkdir -p "$state/markers" docs

n=120
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$n" WINEPREFIX="$state/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
until [ -e "/tmp/.X11-unix/X$n" ]; do sleep 0.1; done

wineboot --init
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null
wineserver -w

VARDIGO_SHOTS=$(winepath -w "$state/markers") \
  wine build/windows/bin/vardigo_e2e.exe --gtest_also_run_disabled_tests \
  --gtest_filter='DISABLED_Screenshots.*' &
driver=$!
while kill -0 "$driver" 2>/dev/null; do
  for ready in "$state"/markers/*.ready; do
    [ -e "$ready" ] || continue
    name=$(basename "$ready" .ready)
    read -r x y w h <"$ready"
    sleep 0.5  # let the window finish painting
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "docs/$name.png"
    echo "docs/$name.png"
    rm "$ready"
    touch "$state/markers/$name.done"
  done
  sleep 0.2
done
wait "$driver"

#!/usr/bin/env bash
# Makes the README's pictures from a real run: the end-to-end driver walks
# Vardigo.exe through a short tour in the Windows tree's private Wine desktop,
# and at each stop this script photographs the screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --screenshots
cmake --preset windows >/dev/null
cmake --build --preset windows --target Vardigo vardigo_e2e -j "$(nproc)"

tree=$PWD/build/windows
fixture=(tests/wine/fixture.sh "$tree/wine-state" "$tree/wine-run.sh" "$tree/wineprefix")
markers=$PWD/build/shots
rm -rf "$markers"
mkdir -p "$markers" docs

"${fixture[0]}" start "${fixture[@]:1}"
trap '"${fixture[0]}" stop "${fixture[@]:1}"' EXIT
DISPLAY=$(cat "$tree/wine-state/display")
export DISPLAY

VARDIGO_SHOTS=$("$tree/wine-run.sh" winepath -w "$markers" | tr -d '\r') \
  "$tree/wine-run.sh" "$tree/bin/vardigo_e2e.exe" --gtest_also_run_disabled_tests \
  --gtest_filter='DISABLED_Screenshots.*' &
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

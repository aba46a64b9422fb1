#!/bin/sh
# Test fixtures for the Wine-run tests: a private X display and a private Wine
# prefix, both inside the build tree.
#   fixture.sh start STATE_DIR WINE_RUN PREFIX   start Xvfb, then initialise the prefix
#   fixture.sh stop STATE_DIR WINE_RUN PREFIX    stop the prefix's wineserver and Xvfb
# WINE_RUN is the tree's wine-run.sh, which runs programs in PREFIX on the
# display written into STATE_DIR.
set -eu
action=$1 state=$2 wine_run=$3 prefix=$4
mkdir -p "$state"

stop_xvfb() {
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    rm -f "$state/xvfb.pid"
  fi
  rm -f "$state/display"
}

case $action in
start)
  # Leftovers of an earlier run would keep talking to a display that is gone.
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  stop_xvfb
  n=91
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  # Output to a file: ctest waits on anything still holding its pipes.
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  tries=0
  until [ -e "/tmp/.X11-unix/X$n" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
      echo "Xvfb did not start on :$n" >&2
      cat "$state/xvfb.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo ":$n" >"$state/display"
  "$wine_run" wineboot --init
  # A Wine virtual desktop: windows get frames and a shell of their own, as
  # on Windows, whatever runs on the X display.
  "$wine_run" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
  "$wine_run" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
  WINEPREFIX=$prefix wineserver -w
  echo "display :$n, prefix ready"
  ;;
stop)
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  stop_xvfb
  ;;
esac

#!/bin/sh
# The one way to start Wine for this tree: a private X display and a private
# Wine prefix, both inside the build tree. The tests, the soak, the benchmark
# and the screenshots each start theirs with it.
#   fixture.sh start STATE_DIR WINE_RUN PREFIX [KEEPER]  start Xvfb, the prefix and its desktop
#   fixture.sh stop STATE_DIR WINE_RUN PREFIX            stop everything in the prefix, and Xvfb
# WINE_RUN is the tree's wine-run.sh, which runs programs in PREFIX on the
# display written into STATE_DIR (run it with VARDIGO_WINEPREFIX=PREFIX and
# VARDIGO_WINE_STATE=STATE_DIR when they are not the tests' own); KEEPER is
# the program that holds the desktop (without it, the desktop comes and goes
# with the programs). VARDIGO_WINE_WINDOWS (winecfg's name: win7, win10) sets
# the Windows the prefix reports; without it, the prefix keeps what it has
# (Wine's own default differs between Wine versions).
#
# ctest waits for every process that holds a test's output. So everything that
# outlives one Wine program (Xvfb, the wineserver, Wine's services, the
# desktop) is started here, once, with its output in STATE_DIR/wine.log: a
# test's time is then its own.
set -eu
action=$1 state=$2 wine_run=$3 prefix=$4
mkdir -p "$state"
VARDIGO_WINEPREFIX=$prefix VARDIGO_WINE_STATE=$state
export VARDIGO_WINEPREFIX VARDIGO_WINE_STATE
log=$state/wine.log

# Waits up to $2 tenths of a second for process $1 to end.
wait_for_exit() {
  tries=0
  while kill -0 "$1" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le "$2" ] || return 1
    sleep 0.1
  done
}

# Whether process $1 is one this fixture started for STATE_DIR: a process
# number is soon taken again on a busy machine, even by another tree's Xvfb
# or the other prefix's, and only ours carry this state folder.
ours() {
  tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -qxF "VARDIGO_WINE_STATE=$state"
}

stop_xvfb() {
  if [ -f "$state/xvfb.pid" ]; then
    pid=$(cat "$state/xvfb.pid")
    if ours "$pid" && grep -q Xvfb "/proc/$pid/cmdline" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait_for_exit "$pid" 50 || kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$state/xvfb.pid"
  fi
  rm -f "$state/display" "$state/display-number"
}

# wineserver -k only signals: the prefix's processes, the keeper among them,
# are gone once the wineserver is, and a keeper left over is ended by hand.
stop_prefix() {
  "$wine_run" --wineserver -k </dev/null >>"$log" 2>&1 || true
  timeout 20 "$wine_run" --wineserver -w </dev/null >>"$log" 2>&1 || true
  if [ -f "$state/keeper.pid" ]; then
    pid=$(cat "$state/keeper.pid")
    if ours "$pid" && ! wait_for_exit "$pid" 50; then
      kill -9 "$pid" 2>/dev/null || true
      wait_for_exit "$pid" 50 || echo "the desktop keeper ($pid) outlived the prefix" >&2
    fi
    rm -f "$state/keeper.pid"
  fi
}

# Wine draws caption buttons with Marlett and dialogs with Tahoma, fonts of
# its own that Debian ships in fonts-wine; Wine 8 does not look for them
# there, so the prefix's font folder links to them.
wine_fonts=${VARDIGO_WINE_FONTS:-/usr/share/wine/fonts}
link_wine_fonts() {
  fonts=$prefix/drive_c/windows/Fonts
  [ -d "$fonts" ] || return 0
  for font in "$wine_fonts"/*; do
    [ -e "$font" ] && [ ! -e "$fonts/${font##*/}" ] && ln -s "$font" "$fonts/"
  done
  return 0
}

# The wineserver stays until the stop, so no test starts its own; wineboot
# creates or updates the prefix and starts Wine's services.
start_prefix() {
  mkdir -p "$prefix"  # the wineserver starts in it
  link_wine_fonts
  "$wine_run" --wineserver -p </dev/null >>"$log" 2>&1
  "$wine_run" wineboot --init </dev/null >>"$log" 2>&1
  link_wine_fonts
}

# Waits up to $2 tenths of a second for file $1 to hold a line.
wait_for_line() {
  tries=0
  until grep -q . "$1" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le "$2" ] || return 1
    sleep 0.1
  done
}

case $action in
start)
  keeper=${5:-}
  # Leftovers of an earlier run would keep talking to a display that is gone.
  stop_prefix
  stop_xvfb
  : >"$log"

  # Xvfb takes the first free display itself and writes its number to fd 3.
  # The background shell empties the file only a moment after this one reads
  # on, so a number left from an earlier run would pass for Xvfb's: a
  # display that is another's by now (the other prefix's, another tree's).
  # -noreset: by default Xvfb starts over whenever its last client leaves,
  # and a client connecting just then loses its connection.
  rm -f "$state/display-number"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$state/display-number" </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  number=
  if wait_for_line "$state/display-number" 100; then number=$(cat "$state/display-number"); fi
  case $number in
  '' | *[!0-9]*)
    echo "Xvfb did not start" >&2
    cat "$state/xvfb.log" >&2
    stop_xvfb
    exit 1
    ;;
  esac
  echo ":$number" >"$state/display"

  start_prefix
  # A Wine virtual desktop: windows get frames and a shell of their own, as
  # on Windows, whatever runs on the X display. Set once per prefix; a
  # desktop already up keeps its old settings, so then the prefix starts over.
  if ! "$wine_run" reg query 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
    </dev/null 2>>"$log" | grep -q 1024x768; then
    "$wine_run" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f \
      </dev/null >>"$log" 2>&1
    "$wine_run" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
      </dev/null >>"$log" 2>&1
    stop_prefix
    start_prefix
  fi
  if [ -n "${VARDIGO_WINE_WINDOWS:-}" ]; then
    "$wine_run" winecfg /v "$VARDIGO_WINE_WINDOWS" </dev/null >>"$log" 2>&1
  fi
  rm -f "$state/keeper.out"
  if [ -n "$keeper" ]; then
    "$wine_run" "$keeper" </dev/null >"$state/keeper.out" 2>>"$log" &
    echo $! >"$state/keeper.pid"
    if ! wait_for_line "$state/keeper.out" 600; then
      echo "the Wine desktop did not come up; $log says:" >&2
      tail -n 20 "$log" >&2
      exit 1
    fi
  fi
  echo "display $(cat "$state/display"), prefix and desktop ready"
  ;;
stop)
  stop_prefix
  stop_xvfb
  ;;
esac

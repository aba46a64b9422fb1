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
# with the programs). What the prefix is, from the environment at the start:
#   VARDIGO_WINEARCH     win32 (the default) or win64 (WoW64); kept in
#                        STATE_DIR/arch for wine-run.sh
#   VARDIGO_WINE_WINDOWS winecfg's name (win7, win10) of the Windows the prefix
#                        reports; without it, the prefix keeps what it has
#                        (Wine's own default differs between Wine versions)
#   VARDIGO_WINE_DPI     LogPixels, 96 unless given
#   VARDIGO_WINE_DESKTOP virtual (the default): Wine's virtual desktop, with a
#                        shell of its own; wm: no virtual desktop, each window
#                        an X window that an ordinary window manager (Metacity,
#                        started here on the display) frames and stacks
#
# ctest waits for every process that holds a test's output. So everything that
# outlives one Wine program (Xvfb, the window manager, the wineserver, Wine's
# services, the desktop) is started here, once, with its output in
# STATE_DIR/wine.log: a test's time is then its own.
set -eu
action=$1 state=$2 wine_run=$3 prefix=$4
mkdir -p "$state"
VARDIGO_WINEPREFIX=$prefix VARDIGO_WINE_STATE=$state
export VARDIGO_WINEPREFIX VARDIGO_WINE_STATE
log=$state/wine.log
link_wine_fonts=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-fonts.sh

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

# stop_started NAME PROGRAM: ends the PROGRAM this fixture started and
# recorded in STATE_DIR/NAME.pid.
stop_started() {
  if [ -f "$state/$1.pid" ]; then
    pid=$(cat "$state/$1.pid")
    if ours "$pid" && grep -q "$2" "/proc/$pid/cmdline" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait_for_exit "$pid" 50 || kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$state/$1.pid"
  fi
}

stop_xvfb() {
  stop_started xvfb Xvfb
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

# The wineserver stays until the stop, so no test starts its own; wineboot
# creates or updates the prefix and starts Wine's services.
start_prefix() {
  mkdir -p "$prefix"  # the wineserver starts in it
  "$link_wine_fonts" link "$prefix"
  "$wine_run" --wineserver -p </dev/null >>"$log" 2>&1
  "$wine_run" wineboot --init </dev/null >>"$log" 2>&1
  "$link_wine_fonts" link "$prefix"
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

# The window manager of a prefix without Wine's desktop, with no settings
# but the package's (its home is the state folder's), ready once it has
# named itself on the root window.
start_wm() {
  mkdir -p "$state/wm-home"
  HOME=$state/wm-home DISPLAY=$(cat "$state/display") \
    metacity </dev/null >"$state/wm.log" 2>&1 &
  echo $! >"$state/wm.pid"
  tries=0
  until DISPLAY=$(cat "$state/display") xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
    grep -q "window id"; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$(cat "$state/wm.pid")" 2>/dev/null; then
      echo "the window manager did not start; $state/wm.log says:" >&2
      cat "$state/wm.log" >&2
      return 1
    fi
    sleep 0.1
  done
}

# reg_set KEY VALUE TYPE DATA [SHOWN]: sets a value of the prefix's registry
# and says (status 0) whether it changed; SHOWN is how reg query writes DATA
# (a number in hexadecimal).
reg_set() {
  if "$wine_run" reg query "$1" /v "$2" </dev/null 2>>"$log" | tr -d '\r' |
    grep -qiE "^ *$2 +$3 +(${5:-$4})\$"; then
    return 1
  fi
  "$wine_run" reg add "$1" /v "$2" /t "$3" /d "$4" /f </dev/null >>"$log" 2>&1 ||
    { echo "cannot set $1\\$2 in $prefix; $log says:" >&2; tail -n 5 "$log" >&2; exit 1; }
}

case $action in
start)
  keeper=${5:-}
  arch=${VARDIGO_WINEARCH:-win32}
  dpi=${VARDIGO_WINE_DPI:-96}
  desktop=${VARDIGO_WINE_DESKTOP:-virtual}
  case $arch in win32 | win64) ;; *) echo "no such architecture: $arch" >&2; exit 2 ;; esac
  case $desktop in virtual | wm) ;; *) echo "no such desktop: $desktop" >&2; exit 2 ;; esac
  case $dpi in '' | *[!0-9]*) echo "no such DPI: $dpi" >&2; exit 2 ;; esac
  # Leftovers of an earlier run would keep talking to a display that is gone.
  stop_prefix
  stop_started wm metacity
  stop_xvfb
  : >"$log"
  echo "$arch" >"$state/arch"
  VARDIGO_WINEARCH=$arch
  export VARDIGO_WINEARCH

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
  if [ "$desktop" = wm ]; then
    if ! start_wm; then
      stop_started wm metacity
      stop_xvfb
      exit 1
    fi
  fi

  start_prefix
  # What every program reads when it starts, the desktop's own included: a
  # prefix whose settings change starts over.
  changed=no
  if [ "$desktop" = virtual ]; then
    # A Wine virtual desktop: windows get frames and a shell of their own,
    # as on Windows, whatever runs on the X display.
    reg_set 'HKCU\Software\Wine\Explorer' Desktop REG_SZ Default && changed=yes
    reg_set 'HKCU\Software\Wine\Explorer\Desktops' Default REG_SZ 1024x768 && changed=yes
  else
    # Wine 8 makes a virtual desktop of the size named for it even when no
    # desktop is asked for: both settings go.
    if "$wine_run" reg query 'HKCU\Software\Wine\Explorer' /v Desktop </dev/null >/dev/null 2>&1; then
      "$wine_run" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f </dev/null >>"$log" 2>&1
      changed=yes
    fi
    if "$wine_run" reg query 'HKCU\Software\Wine\Explorer\Desktops' </dev/null >/dev/null 2>&1; then
      "$wine_run" reg delete 'HKCU\Software\Wine\Explorer\Desktops' /f </dev/null >>"$log" 2>&1
      changed=yes
    fi
  fi
  reg_set 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi" "$(printf '0x%x' "$dpi")" && changed=yes
  if [ $changed = yes ]; then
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
  echo "display $(cat "$state/display"), $arch prefix at $dpi dpi and its $desktop desktop ready"
  ;;
stop)
  stop_prefix
  stop_started wm metacity
  stop_xvfb
  ;;
esac

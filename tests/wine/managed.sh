#!/bin/sh
# Without Wine's desktop, a Wine window is an X window that the window
# manager frames: a window of ours shows among the manager's clients under
# its own title, with a frame around it.
#   managed.sh STATE_DIR WINE_RUN FRAMED_WINDOW   FRAMED_WINDOW: framed_window.exe
set -eu
state=$1 wine_run=$2 program=$3
DISPLAY=$(cat "$state/display")
export DISPLAY
title="Vardigo window manager check $$"
work=$(mktemp -d "$state/managed.XXXXXX")
trap 'exec 4>&- 2>/dev/null; wait; rm -rf "$work"' EXIT
mkfifo "$work/in"
"$wine_run" "$program" "$title" <"$work/in" >"$work/out" 2>"$work/err" &
exec 4>"$work/in"  # the window stays until this closes

# Waits up to 30 s, a tenth at a time, for the command "$@" to succeed.
within_30s() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || return 1
    sleep 0.1
  done
}

shown() { grep -q "^shown" "$work/out"; }  # a Windows line ends in CR LF
if ! within_30s shown; then
  echo "the window did not show; it says:" >&2
  cat "$work/err" >&2
  exit 1
fi

# The manager's client of that title, and its frame: left, right, top, bottom.
client=
frame=
managed() {
  for id in $(xprop -root _NET_CLIENT_LIST | sed -n 's/^_NET_CLIENT_LIST(WINDOW): window id # //p' | tr -d ,); do
    if xprop -id "$id" _NET_WM_NAME | grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$title\""; then
      client=$id
      frame=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
      return 0
    fi
  done
  return 1
}
if ! within_30s managed; then
  echo "no client of the window manager is titled '$title'; its clients:" >&2
  xprop -root _NET_CLIENT_LIST >&2 || true
  exit 1
fi
echo "the window manager manages X window $client, framed $frame (left, right, top, bottom)"
case $frame in
*[1-9]*) ;;
*)
  echo "but draws no frame around it" >&2
  exit 1
  ;;
esac

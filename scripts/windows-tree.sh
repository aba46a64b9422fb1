# Sourced by the scripts that run Windows programs under Wine outside ctest
# (soak, bench, screenshots), from the top of the tree. They build in the one
# Windows tree (the windows preset, build/windows) and start Wine the way the
# tests do (tests/wine/fixture.sh), each in a prefix and display of its own
# so that they can run beside the tests and beside one another.
windows_tree=$PWD/build/windows

# windows_build TARGET...: configures the tree when needed and builds TARGETs.
windows_build() {
  mkdir -p "$windows_tree"
  if ! { cmake --preset windows && cmake --build --preset windows --target "$@" -j 8; } \
    >"$windows_tree/last-script-build.log" 2>&1; then
    cat "$windows_tree/last-script-build.log" >&2
    echo "the Windows tree did not build $*" >&2
    return 1
  fi
}

# wine_start NAME: Xvfb, a prefix and its desktop in build/windows/NAME-prefix
# and NAME-state, stopped when the script exits. Programs then run with
# "$wine_run PROGRAM ARGS" on that display and in that prefix.
wine_start() {
  wine_state=$windows_tree/$1-state
  VARDIGO_WINEPREFIX=$windows_tree/$1-prefix
  VARDIGO_WINE_STATE=$wine_state
  export VARDIGO_WINEPREFIX VARDIGO_WINE_STATE
  wine_run=$windows_tree/wine-run.sh
  wine_fixture=("$PWD/tests/wine/fixture.sh" "$wine_state" "$wine_run" "$VARDIGO_WINEPREFIX")
  trap '"${wine_fixture[0]}" stop "${wine_fixture[@]:1}"' EXIT
  "${wine_fixture[0]}" start "${wine_fixture[@]:1}" "$windows_tree/bin/vardigo_desktop_keeper.exe" \
    >/dev/null
  DISPLAY=$(cat "$wine_state/display")
  export DISPLAY
}

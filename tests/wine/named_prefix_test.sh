#!/usr/bin/env bash
# make run with a prefix of the user's: a folder that is no Wine prefix stops
# it before anything is built, with the command that makes one, and the
# folder stays as it was; Wine's fonts are named when a prefix lacks them and
# linked only when asked (scripts/wine-fonts.sh).
#   named_prefix_test.sh SOURCE_TREE WORK_DIR
set -uo pipefail
src=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Empty, missing, and one with a drive_c but no registry.
mkdir -p "$work/empty" "$work/half/drive_c"
for folder in "$work/empty" "$work/no such folder" "$work/half"; do
  before=$(find "$folder" 2>/dev/null | sort)
  out=$(cd "$src" && DISPLAY=:0 VARDIGO_WINEPREFIX=$folder scripts/run.sh 2>&1)
  status=$?
  [ $status -eq 1 ] || fail "make run in '$folder' exited $status, not 1"
  grep -qF "VARDIGO_WINEPREFIX=$folder is not a Wine prefix" <<<"$out" ||
    fail "make run in '$folder' did not say it is no Wine prefix: $out"
  grep -qF "WINEPREFIX=\"$folder\" wineboot --init" <<<"$out" ||
    fail "make run in '$folder' did not give the command that makes one: $out"
  [ "$(find "$folder" 2>/dev/null | sort)" = "$before" ] || fail "make run changed '$folder'"
done

# Fonts: Wine's own (a stand-in folder of two), one of them in the prefix already.
fonts=$src/scripts/wine-fonts.sh
mkdir -p "$work/wine-fonts" "$work/prefix/drive_c/windows/Fonts"
: >"$work/wine-fonts/marlett.ttf"
: >"$work/wine-fonts/tahoma.ttf"
: >"$work/prefix/drive_c/windows/Fonts/tahoma.ttf"
export VARDIGO_WINE_FONTS=$work/wine-fonts
out=$("$fonts" missing "$work/prefix")
[ $? -eq 1 ] || fail "wine-fonts.sh missing found nothing missing"
[ "$out" = marlett.ttf ] || fail "wine-fonts.sh missing named '$out', not marlett.ttf"
[ ! -e "$work/prefix/drive_c/windows/Fonts/marlett.ttf" ] || fail "wine-fonts.sh missing linked a font"
"$fonts" link "$work/prefix" || fail "wine-fonts.sh link failed"
[ "$(readlink "$work/prefix/drive_c/windows/Fonts/marlett.ttf")" = "$work/wine-fonts/marlett.ttf" ] ||
  fail "wine-fonts.sh link did not link marlett.ttf"
[ ! -L "$work/prefix/drive_c/windows/Fonts/tahoma.ttf" ] || fail "wine-fonts.sh link replaced a font the prefix has"
out=$("$fonts" missing "$work/prefix") || fail "fonts still missing after the link: $out"

[ $failures -eq 0 ] || exit 1
echo "a folder that is no Wine prefix is refused and left as it was; fonts are named, then linked"

#!/bin/sh
# Wine draws caption buttons with Marlett and dialogs with Tahoma, fonts of
# its own that Debian ships in fonts-wine; Wine 8 does not look for them
# there, so a prefix's font folder links to them. The tests' prefixes and
# make run's own call this; a prefix the user names is only looked at.
#   wine-fonts.sh link PREFIX      links each font the prefix lacks
#   wine-fonts.sh missing PREFIX   names each one it lacks; exits 1 if any
# VARDIGO_WINE_FONTS names another folder of Wine's fonts.
set -eu
action=$1 prefix=$2
wine_fonts=${VARDIGO_WINE_FONTS:-/usr/share/wine/fonts}
fonts=$prefix/drive_c/windows/Fonts
# A prefix not yet made has no font folder: wineboot makes it.
[ -d "$fonts" ] || exit 0
status=0
for font in "$wine_fonts"/*; do
  [ -e "$font" ] && [ ! -e "$fonts/${font##*/}" ] || continue
  case $action in
  link) ln -s "$font" "$fonts/" ;;
  missing)
    echo "${font##*/}"
    status=1
    ;;
  *)
    echo "usage: wine-fonts.sh link|missing PREFIX" >&2
    exit 2
    ;;
  esac
done
exit $status

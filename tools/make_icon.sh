#!/usr/bin/env bash
# Makes app/vardigo.ico again from tools/icon/: each arrow-SIZE.xpm, fitted by
# hand to its size, as a 16-colour image with its transparency mask, and the
# drawing arrow.svg rendered at 256 px, stored as a palette PNG. Renderers and
# compressors differ between Debian releases, so the .ico this writes is what
# is committed; make test checks it against the hand-fitted images
# (tools/check_icon.py), not against a new render.
#   tools/make_icon.sh    (its packages: scripts/setup.sh --icon)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --icon

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Smallest first, the 256 px PNG last: the order the check holds the .ico to.
mapfile -t grids < <(ls tools/icon/arrow-*.xpm | sort -t- -k2 -n)
# Debian's own python3: python3-pil is installed for it, not for another
# python3 that may come first on the PATH.
/usr/bin/python3 - "$work" "${grids[@]}" <<'EOF'
import os
import sys
from PIL import Image

for grid in sys.argv[2:]:
    name = os.path.splitext(os.path.basename(grid))[0]
    Image.open(grid).convert("RGBA").save(os.path.join(sys.argv[1], name + ".png"))
EOF
small=()
for grid in "${grids[@]}"; do small+=("$work/$(basename "$grid" .xpm).png"); done

rsvg-convert --width 256 --height 256 tools/icon/arrow.svg -o "$work/drawn-256.png"
# Lossless: the drawing's few edge shades fit a palette, and the Up filter
# (2) suits its edges, which move little from row to row.
zopflipng -y -m --filters=024be "$work/drawn-256.png" "$work/arrow-256.png" >/dev/null

# -b 4: 16 colours for every image that is not the PNG (-r, stored as it is).
icotool --create --bit-depth=4 --output=app/vardigo.ico "${small[@]}" --raw="$work/arrow-256.png"
tools/check_icon.py app/vardigo.ico
echo "app/vardigo.ico: $(stat -c %s app/vardigo.ico) bytes"

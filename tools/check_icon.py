#!/usr/bin/env python3
"""Checks that app/vardigo.ico holds exactly what tools/icon/ fits by hand:
for each arrow-SIZE.xpm, smallest first, a 16-colour SIZE px image equal to it
pixel for pixel (transparent where the mask says so, and black beneath the
mask, so Windows leaves the screen as it was there), then one 256 px PNG.
The PNG is a render of arrow.svg, which differs between renderers, so it is
checked for what it must be, not against a new render. Python's standard
library only: make test installs no more.
Usage: tools/check_icon.py [ICO]    (app/vardigo.ico by default)"""
import pathlib
import re
import struct
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent
GRIDS = TOP / "tools" / "icon"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
BLACK = (0, 0, 0)
SHOWN = 8  # wrong pixels told for each image


def read_xpm(path):
    """(size, rows): each pixel an (r, g, b) or None where transparent."""
    text = path.read_text(encoding="ascii")
    strings = re.findall(r'"([^"]*)"', re.sub(r"/\*.*?\*/", "", text, flags=re.S))
    width, height, count, chars = map(int, strings[0].split())
    if chars != 1 or width != height or len(strings) != 1 + count + height:
        raise ValueError(f"{path.name}: not a square XPM of one character a pixel")
    colours = {}
    for entry in strings[1:1 + count]:
        key, value = entry[1:].split()
        colour = entry[0]
        if key != "c" or not re.fullmatch(r"None|#[0-9A-Fa-f]{6}", value):
            raise ValueError(f"{path.name}: colour {entry!r} is neither None nor #RRGGBB")
        colours[colour] = None if value == "None" else tuple(bytes.fromhex(value[1:]))
    rows = []
    for y, row in enumerate(strings[1 + count:]):
        if len(row) != width or not set(row) <= colours.keys():
            raise ValueError(f"{path.name}: row {y} is not {width} pixels of its colours")
        rows.append([colours[c] for c in row])
    return width, rows


def grids(folder=GRIDS):
    """{size: rows} of every arrow-SIZE.xpm, its size the one it says it is."""
    found = {}
    for path in folder.glob("arrow-*.xpm"):
        size, rows = read_xpm(path)
        if path.stem != f"arrow-{size}":
            raise ValueError(f"{path.name} holds a {size} px image")
        found[size] = rows
    return found


def entries(ico):
    """The directory: (width, height, colours, reserved, planes, bits, image)."""
    reserved, kind, count = struct.unpack_from("<HHH", ico)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    listed = []
    end = 6 + 16 * count
    for i in range(count):
        *fields, length, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        if offset != end or offset + length > len(ico):
            raise ValueError(f"image {i + 1} is not where the one before it ends")
        listed.append((*fields, ico[offset:offset + length]))
        end = offset + length
    if end != len(ico):
        raise ValueError(f"{len(ico) - end} bytes after the last image")
    return listed


def decode(image, size):
    """A 4-bit image and its mask as rows of (r, g, b), None where the mask
    is set; and the points where the mask is set over a colour other than
    black, which Windows would draw by inverting the screen."""
    (header, width, height, planes, bits, compression, _, _, _, used,
     _) = struct.unpack_from("<IiiHHIIiiII", image)
    if (header, width, height, planes, bits, compression) != (40, size, 2 * size, 1, 4, 0):
        raise ValueError("not a 16-colour bitmap of its size with a mask")
    if used not in (0, 16):
        raise ValueError(f"a palette of {used} colours, not 16")
    palette = [tuple(image[40 + 4 * i:43 + 4 * i][::-1]) for i in range(16)]
    colour_stride, mask_stride = (size * 4 + 31) // 32 * 4, (size + 31) // 32 * 4
    colours = 40 + 64
    masks = colours + colour_stride * size
    if len(image) != masks + mask_stride * size:
        raise ValueError(f"{len(image)} bytes, not those of a {size} px image and its mask")
    rows, not_black = [], []
    for y in range(size):
        stored = size - 1 - y  # bottom-up
        row = []
        for x in range(size):
            pair = image[colours + stored * colour_stride + x // 2]
            colour = palette[pair & 0x0F if x % 2 else pair >> 4]
            masked = image[masks + stored * mask_stride + x // 8] & (0x80 >> (x % 8))
            if masked and colour != BLACK:
                not_black.append((x, y))
            row.append(None if masked else colour)
        rows.append(row)
    return rows, not_black


def describe(colour):
    return "transparent" if colour is None else "#%02X%02X%02X" % colour


def problems(ico, fitted):
    """What keeps `ico` from holding the images `fitted` ({size: rows})."""
    try:
        listed = entries(ico)
    except (ValueError, struct.error) as e:
        return [str(e)]
    sizes = sorted(fitted)
    held = [e[0] or 256 for e in listed]  # a byte holds 256 as 0
    if held != sizes + [256]:
        return [f"images of {held} px, not {sizes + [256]}"]
    found = []
    for size, (width, height, colours, reserved, planes, bits, image) in zip(sizes, listed):
        where = f"{size} px:"
        if (width, height, colours, reserved, planes, bits) != (size, size, 16, 0, 1, 4):
            found.append(f"{where} listed as {colours} colours at {bits} bits, not 16 at 4")
            continue
        try:
            rows, not_black = decode(image, size)
        except (ValueError, struct.error) as e:
            found.append(f"{where} {e}")
            continue
        wrong = [f"({x}, {y}) is transparent but not black beneath the mask"
                 for x, y in not_black]
        for y, (have, want) in enumerate(zip(rows, fitted[size])):
            wrong += [f"({x}, {y}) is {describe(h)}, the grid has {describe(w)}"
                      for x, (h, w) in enumerate(zip(have, want)) if h != w]
        found += [f"{where} {w}" for w in wrong[:SHOWN]]
        if len(wrong) > SHOWN:
            found.append(f"{where} and {len(wrong) - SHOWN} pixels more")
    width, height, colours, reserved, planes, bits, image = listed[-1]
    if (width, height, colours, reserved, planes, bits) != (0, 0, 0, 0, 1, 32):
        found.append("256 px: not listed as a 32-bit image")
    if image[:8] != PNG_SIGNATURE or image[12:16] != b"IHDR":
        found.append("256 px: not a PNG")
    elif struct.unpack_from(">II", image, 16) != (256, 256):
        found.append("256 px: the PNG is %d x %d" % struct.unpack_from(">II", image, 16))
    return found


def main():
    path = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else TOP / "app" / "vardigo.ico")
    found = problems(path.read_bytes(), grids())
    for problem in found:
        print(f"{path}: {problem}", file=sys.stderr)
    if found:
        sys.exit("it does not hold tools/icon/'s images: run tools/make_icon.sh and commit the result")


if __name__ == "__main__":
    main()

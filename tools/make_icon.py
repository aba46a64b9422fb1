#!/usr/bin/env python3
# Writes Vardigo's window and tray icon: a red arrow pointer with a black
# outline on a transparent background, as one .ico holding an image for each
# size Windows draws it at: 16-colour 16x16, 32x32 and 48x48, and a 256x256
# one with smooth edges, PNG-compressed as Windows wants it at that size. The
# two small ones are drawn by hand, pixel by pixel: scaled down from a larger
# one, the outline breaks up. The large ones are drawn from the same shape as
# a polygon, with an outline as thick as their size wants.
# Usage: python3 tools/make_icon.py app/vardigo.ico
#        python3 tools/make_icon.py --check app/vardigo.ico   (fails if it differs)
# The output depends on nothing but this file (and, for the PNG's compressed
# bytes only, the zlib in use: --check compares those uncompressed), so a
# rerun gives app/vardigo.ico again (tests/win32 checks that).
import struct
import sys
import zlib

# K = black outline, R = red fill, anything else = transparent.
ARROW_32 = """
K
KK
KRK
KRRK
KRRRK
KRRRRK
KRRRRRK
KRRRRRRK
KRRRRRRRK
KRRRRRRRRK
KRRRRRRRRRK
KRRRRRRRRRRK
KRRRRRRRRRRRK
KRRRRRRRRRRRRK
KRRRRRRRRKKKKKK
KRRRRKRRRK
KRRRKKRRRK
KRRK  KRRRK
KRK   KRRRK
KK     KRRRK
K      KRRRK
        KRRRK
        KRRRK
         KKK
""".strip("\n").splitlines()

ARROW_16 = """
K
KK
KRK
KRRK
KRRRK
KRRRRK
KRRRRRK
KRRRRRRK
KRRRRRRRK
KRRRRRKKKK
KRRKKRRK
KRK KRRK
KK   KRRK
K    KRRK
      KRRK
       KK
""".strip("\n").splitlines()

# The pointer as a polygon, in the 32x32 drawing's pixels: tip, right
# shoulder, the tail's right side and end, its left side up to the notch, and
# the left edge back to the tip.
ARROW_SHAPE = [(0, 0), (15, 15), (10, 15), (13.6, 22.6), (9.6, 24.4), (5.6, 16.6), (0, 21.4)]
SHAPE_HEIGHT = 24.4

# The hand-drawn images first, the 32x32 first of all, as it was the file's
# only one before; then (size, outline width in pixels) of the drawn ones.
IMAGES = [(32, ARROW_32), (16, ARROW_16)]
DRAWN_16_COLOUR = [(48, 2.0)]
DRAWN_SMOOTH = [(256, 8.0)]
# Standard Windows 16-colour VGA palette, as (R, G, B).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
INDEX = {"K": 0, "R": 9}


def pixels(size, arrow):
    """Return size x size palette indices, None meaning transparent."""
    grid = [[None] * size for _ in range(size)]
    width = max(len(row) for row in arrow)
    # Centre the shape so it sits well in a notification area slot.
    ox, oy = (size - width) // 2, (size - len(arrow)) // 2
    for y, row in enumerate(arrow):
        for x, ch in enumerate(row):
            if ch in INDEX:
                grid[oy + y][ox + x] = INDEX[ch]
    return grid


def build_image(size, grid):
    xor, mask = bytearray(), bytearray()
    for row in reversed(grid):  # DIBs are stored bottom-up
        idx = [0 if p is None else p for p in row]
        xor += bytes((idx[i] << 4) | idx[i + 1] for i in range(0, size, 2))
        xor += b"\0" * (-(size // 2) % 4)  # rows pad to 4 bytes
        bits = 0
        for p in row:
            bits = (bits << 1) | (p is None)
        mask += bits.to_bytes(size // 8, "big")
        mask += b"\0" * (-(size // 8) % 4)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    # biHeight counts XOR and AND bitmaps together, hence 2 * size.
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + palette + bytes(xor) + bytes(mask)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    ex, ey = ax + t * dx - px, ay + t * dy - py
    return (ex * ex + ey * ey) ** 0.5


class Shape:
    """The arrow polygon placed in a size x size image, centred as the
    32x32 drawing is."""

    def __init__(self, size):
        scale = size / 32 * 24 / SHAPE_HEIGHT
        width = max(x for x, _ in ARROW_SHAPE) * scale
        ox, oy = (size - width) / 2, (size - SHAPE_HEIGHT * scale) / 2
        self.points = [(ox + x * scale, oy + y * scale) for x, y in ARROW_SHAPE]
        self.edges = list(zip(self.points, self.points[1:] + self.points[:1]))

    def inside(self, x, y):
        crossings = 0
        for (ax, ay), (bx, by) in self.edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings += 1
        return crossings % 2 == 1

    def depth(self, x, y):
        """How far (x, y) lies inside the shape; negative outside."""
        d = min(segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in self.edges)
        return d if self.inside(x, y) else -d


def drawn_pixels(size, outline):
    """The shape at pixel centres: black within `outline` of its edge, red
    further in. A red pixel's neighbours all lie inside, so the line is whole."""
    shape = Shape(size)
    grid = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            d = shape.depth(x + 0.5, y + 0.5)
            if d > 0:
                grid[y][x] = INDEX["R"] if d >= outline else INDEX["K"]
    return grid


def smooth_pixels(size, outline, steps=16):
    """(alpha, red share) per pixel, each in 0..steps, from 4x4 samples where
    an edge passes and one sample elsewhere."""
    shape = Shape(size)
    grid = []
    for y in range(size):
        row = []
        for x in range(size):
            d = shape.depth(x + 0.5, y + 0.5)
            if abs(d) > 0.75 and abs(d - outline) > 0.75:
                covered, red = (16, 16 if d >= outline else 0) if d > 0 else (0, 0)
            else:
                covered = red = 0
                for sy in range(4):
                    for sx in range(4):
                        e = shape.depth(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)
                        covered += e > 0
                        red += e >= outline
            alpha = round(covered * steps / 16)
            row.append((alpha, round(red * steps / covered) if covered else 0))
        grid.append(row)
    return grid, steps


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def build_png(size, outline):
    """An 8-bit palette PNG: red and black mixed, at a few alpha levels, is
    all the image holds, so it stays small."""
    grid, steps = smooth_pixels(size, outline)
    colours = {}
    rows = bytearray()
    for row in grid:
        rows.append(0)  # no filter
        for alpha, red in row:
            key = (alpha, red) if alpha else (0, 0)
            rows.append(colours.setdefault(key, len(colours)))
    palette = bytearray()
    transparency = bytearray()
    for alpha, red in colours:  # in order of first use
        palette += bytes((round(255 * red / steps), 0, 0))
        transparency.append(round(255 * alpha / steps))
    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"PLTE", bytes(palette))
            + png_chunk(b"tRNS", bytes(transparency))
            + png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + png_chunk(b"IEND", b""))


def build_ico():
    images = [(size, 16, 4, build_image(size, pixels(size, arrow))) for size, arrow in IMAGES]
    images += [(size, 16, 4, build_image(size, drawn_pixels(size, outline)))
               for size, outline in DRAWN_16_COLOUR]
    images += [(size, 0, 32, build_png(size, outline)) for size, outline in DRAWN_SMOOTH]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, colours, bits, image in images:
        # A size of 256 is written as 0.
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(image),
                           offset)
        offset += len(image)
    return out + b"".join(image for _, _, _, image in images)


def uncompressed(ico):
    """The .ico with each PNG's image data inflated: what must not differ
    whichever zlib compressed it."""
    count = struct.unpack_from("<H", ico, 4)[0]
    parts = [ico[:6 + 16 * count]]
    for i in range(count):
        length, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        image = ico[offset:offset + length]
        if image.startswith(b"\x89PNG"):
            at, chunks = 8, [image[:8]]
            while at < len(image):
                n = struct.unpack_from(">I", image, at)[0]
                kind, data = image[at + 4:at + 8], image[at + 8:at + 8 + n]
                chunks.append(kind + (zlib.decompress(data) if kind == b"IDAT" else data))
                at += 12 + n
            image = b"".join(chunks)
        parts.append(image)
    return parts


def main():
    args = sys.argv[1:]
    if args[:1] == ["--check"] and len(args) == 2:
        with open(args[1], "rb") as f:
            if uncompressed(f.read()) != uncompressed(build_ico()):
                sys.exit(f"{args[1]} is not what make_icon.py writes: rerun it and commit the result")
        return
    if len(args) != 1:
        sys.exit("usage: make_icon.py [--check] OUTPUT.ico")
    with open(args[0], "wb") as f:
        f.write(build_ico())


if __name__ == "__main__":
    main()

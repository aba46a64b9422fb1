#!/usr/bin/env python3
# Writes Vardigo's window and tray icon: a red arrow pointer with a black
# outline on a transparent background, as one .ico with two 16-colour images,
# 32x32 and 16x16. The small one is drawn for its size: scaled down from the
# large one, the outline breaks up.
# Usage: python3 tools/make_icon.py app/vardigo.ico
#        python3 tools/make_icon.py --check app/vardigo.ico   (fails if it differs)
# The output depends on nothing but this file: rerun it and app/vardigo.ico
# comes out byte for byte the same (tests/win32 checks that).
import struct
import sys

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

# Largest first, as the 32x32 image was the file's only one before.
IMAGES = [(32, ARROW_32), (16, ARROW_16)]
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


def build_image(size, arrow):
    grid = pixels(size, arrow)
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


def build_ico():
    images = [(size, build_image(size, arrow)) for size, arrow in IMAGES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return out + b"".join(image for _, image in images)


def main():
    args = sys.argv[1:]
    if args[:1] == ["--check"] and len(args) == 2:
        with open(args[1], "rb") as f:
            if f.read() != build_ico():
                sys.exit(f"{args[1]} is not what make_icon.py writes: rerun it and commit the result")
        return
    if len(args) != 1:
        sys.exit("usage: make_icon.py [--check] OUTPUT.ico")
    with open(args[0], "wb") as f:
        f.write(build_ico())


if __name__ == "__main__":
    main()

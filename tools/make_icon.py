#!/usr/bin/env python3
# Writes Vardigo's tray/window icon: a red arrow pointer with a black outline
# on a transparent background, as a single 32x32 16-colour .ico.
# Usage: python3 tools/make_icon.py app/vardigo.ico
import struct
import sys

# K = black outline, R = red fill, anything else = transparent.
ARROW = """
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

SIZE = 32
# Standard Windows 16-colour VGA palette, as (R, G, B).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
INDEX = {"K": 0, "R": 9}


def pixels():
    """Return SIZE x SIZE palette indices, None meaning transparent."""
    grid = [[None] * SIZE for _ in range(SIZE)]
    width = max(len(row) for row in ARROW)
    # Centre the shape so it sits well in a notification area slot.
    ox, oy = (SIZE - width) // 2, (SIZE - len(ARROW)) // 2
    for y, row in enumerate(ARROW):
        for x, ch in enumerate(row):
            if ch in INDEX:
                grid[oy + y][ox + x] = INDEX[ch]
    return grid


def build_ico():
    grid = pixels()
    xor, mask = bytearray(), bytearray()
    for row in reversed(grid):  # DIBs are stored bottom-up
        idx = [0 if p is None else p for p in row]
        xor += bytes((idx[i] << 4) | idx[i + 1] for i in range(0, SIZE, 2))
        bits = 0
        for p in row:
            bits = (bits << 1) | (p is None)
        mask += bits.to_bytes(SIZE // 8, "big")
        mask += b"\0" * (-(SIZE // 8) % 4)  # rows pad to 4 bytes
    # 32 px at 4 bpp is 16 bytes, already 4-byte aligned.
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    # biHeight counts XOR and AND bitmaps together, hence 2 * SIZE.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    image = header + palette + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return icondir + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as f:
        f.write(build_ico())


if __name__ == "__main__":
    main()

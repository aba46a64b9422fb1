#!/usr/bin/env python3
"""Copies a PE image with the write permission taken off every section: the
build a linker that makes .idata read-only gives, for the header test."""
import struct
import sys

IMAGE_SCN_MEM_WRITE = 0x80000000


def main(source, target):
    image = bytearray(open(source, "rb").read())
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{source} is no PE image")
    count, = struct.unpack_from("<H", image, pe + 6)
    optional, = struct.unpack_from("<H", image, pe + 20)
    table = pe + 24 + optional
    for i in range(count):
        at = table + 40 * i + 36
        flags, = struct.unpack_from("<I", image, at)
        struct.pack_into("<I", image, at, flags & ~IMAGE_SCN_MEM_WRITE)
    open(target, "wb").write(image)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: read_only_sections.py IMAGE COPY")
    main(sys.argv[1], sys.argv[2])

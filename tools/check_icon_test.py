#!/usr/bin/env python3
"""check_icon.py finds each way an .ico can differ from the hand-fitted
images: each case spoils one thing in a copy of app/vardigo.ico."""
import pathlib
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_icon  # noqa: E402

ICO = (check_icon.TOP / "app" / "vardigo.ico").read_bytes()
GRIDS = check_icon.grids()
RED, BLACK = (255, 0, 0), (0, 0, 0)


def image_at(ico, size):
    """Offset of the `size` px image (256 for the PNG)."""
    for i in range(struct.unpack_from("<H", ico, 4)[0]):
        width, offset = ico[6 + 16 * i], struct.unpack_from("<I", ico, 6 + 16 * i + 12)[0]
        if (width or 256) == size:
            return offset
    raise LookupError(size)


def first(size, colour):
    """(x, y) of the first pixel of `colour` (None: transparent) in the grid."""
    return next((x, y) for y, row in enumerate(GRIDS[size]) for x, c in enumerate(row)
                if c == colour)


def palette_index(ico, size, colour):
    at = image_at(ico, size) + 40
    return next(i for i in range(16) if tuple(ico[at + 4 * i:at + 4 * i + 3][::-1]) == colour)


def set_colour(ico, size, point, index):
    x, y = point
    stride = (size * 4 + 31) // 32 * 4
    at = image_at(ico, size) + 40 + 64 + (size - 1 - y) * stride + x // 2
    ico[at] = (ico[at] & 0xF0) | index if x % 2 else (ico[at] & 0x0F) | index << 4


def flip_mask(ico, size, point):
    x, y = point
    stride, mask_stride = (size * 4 + 31) // 32 * 4, (size + 31) // 32 * 4
    at = image_at(ico, size) + 40 + 64 + stride * size + (size - 1 - y) * mask_stride + x // 8
    ico[at] ^= 0x80 >> (x % 8)


def red_made_black(ico):
    set_colour(ico, 16, first(16, RED), palette_index(ico, 16, BLACK))


def red_made_darker(ico):
    at = image_at(ico, 48) + 40 + 4 * palette_index(ico, 48, RED)
    ico[at + 2] = 0xFE


def transparent_made_opaque(ico):
    flip_mask(ico, 20, first(20, None))


def outline_made_transparent(ico):
    flip_mask(ico, 24, first(24, BLACK))


def red_beneath_the_mask(ico):
    set_colour(ico, 32, first(32, None), palette_index(ico, 32, RED))


def listed_at_8_bits(ico):
    struct.pack_into("<H", ico, 6 + 16 * 1 + 6, 8)  # the second image, 20 px


def png_spoilt(ico):
    ico[image_at(ico, 256) + 1] = ord("Q")


def first_two_listed_the_other_way(ico):
    ico[6:38] = ico[22:38] + ico[6:22]


def bytes_after(ico):
    ico += b"\0"


class Check(unittest.TestCase):
    def test_the_committed_ico_holds_the_grids(self):
        self.assertEqual(check_icon.problems(ICO, GRIDS), [])

    def test_each_fault_is_told(self):
        cases = [
            (red_made_black, "16 px: (%d, %d) is #000000, the grid has #FF0000" % first(16, RED)),
            (red_made_darker, "48 px: (%d, %d) is #FE0000, the grid has #FF0000" % first(48, RED)),
            (transparent_made_opaque, "20 px: (%d, %d) is #000000, the grid has transparent"
             % first(20, None)),
            (outline_made_transparent, "24 px: (%d, %d) is transparent, the grid has #000000"
             % first(24, BLACK)),
            (red_beneath_the_mask, "32 px: (%d, %d) is transparent but not black beneath the mask"
             % first(32, None)),
            (listed_at_8_bits, "20 px: listed as 16 colours at 8 bits, not 16 at 4"),
            (png_spoilt, "256 px: not a PNG"),
            (first_two_listed_the_other_way, "image 1 is not where the one before it ends"),
            (bytes_after, "1 bytes after the last image"),
        ]
        for spoil, told in cases:
            with self.subTest(spoil.__name__):
                ico = bytearray(ICO)
                spoil(ico)
                found = check_icon.problems(bytes(ico), GRIDS)
                self.assertTrue(any(told in problem for problem in found), found)

    def test_a_grid_the_ico_lacks_is_told(self):
        found = check_icon.problems(ICO, {**GRIDS, 64: [[None] * 64] * 64})
        self.assertEqual(found, ["images of [16, 20, 24, 32, 40, 48, 256] px, "
                                 "not [16, 20, 24, 32, 40, 48, 64, 256]"])

    def test_grids_that_are_not_what_their_names_say_are_refused(self):
        good = (check_icon.GRIDS / "arrow-16.xpm").read_text()
        cases = [
            ("arrow-20.xpm", good, "holds a 16 px image"),
            ("arrow-16.xpm", good.replace('"K c #000000"', '"K c black"'), "neither None nor"),
            ("arrow-16.xpm", good.replace('"   KK ', '"   KX ', 1), "row 1 is not 16 pixels"),
        ]
        for name, text, told in cases:
            with self.subTest(told), tempfile.TemporaryDirectory() as folder:
                (pathlib.Path(folder) / name).write_text(text)
                with self.assertRaisesRegex(ValueError, told):
                    check_icon.grids(pathlib.Path(folder))


if __name__ == "__main__":
    unittest.main()

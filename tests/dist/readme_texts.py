#!/usr/bin/env python3
# Every text README.txt quotes is the program's own, letter for letter, or
# one of Windows' below: a quote that drifted from the program would send a
# user looking for a box or button that never shows.
#   readme_texts.py ZIP FOLDER EXE    FOLDER is the zip's top folder
import re
import sys
import zipfile

# What Windows itself shows, quoted where README.txt walks through it.
WINDOWS_TEXTS = {"Windows protected your PC", "More info", "Unknown publisher", "Run anyway",
                 "Create shortcuts here", "Cancel"}
# The tooltip is quoted as an example: its numbers are drawn at every trip.
TOOLTIP = re.compile(r" [1-9][0-9]{0,6}(-Vardigo-)[1-9][0-9]{0,6} ")


def main():
    zip_path, folder, exe_path = sys.argv[1:4]
    text = zipfile.ZipFile(zip_path).read(folder + "README.txt").decode("utf-8")
    with open(exe_path, "rb") as f:
        exe = f.read()

    def in_exe(s):
        # A whole string of the program, not a piece of a longer one.
        return b"\0" + s.encode("ascii") + b"\0" in exe

    quotes = [re.sub(r"\s*\n\s*", " ", q) for q in re.findall(r'"([^"]*)"', text.replace("\r\n", "\n"))]
    if not quotes:
        sys.exit("FAILED: README.txt quotes no text at all")
    wrong = []
    for q in quotes:
        tip = TOOLTIP.fullmatch(q)
        if q in WINDOWS_TEXTS or (tip and in_exe(tip.group(1))) or (not tip and in_exe(q)):
            continue
        wrong.append(q)
    if wrong:
        for q in wrong:
            print(f'FAILED: README.txt quotes "{q}", which is not a text of Vardigo.exe', file=sys.stderr)
        sys.exit(1)
    print(f"README.txt quotes {len(quotes)} texts, each the program's own or Windows'")


if __name__ == "__main__":
    main()

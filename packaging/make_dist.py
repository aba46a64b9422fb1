#!/usr/bin/env python3
# Writes the release a Windows user downloads: OUT/Vardigo-VERSION-win32.zip
# (one folder, Vardigo-VERSION, with Vardigo.exe, README.txt and LICENSE.txt)
# and OUT/SHA256SUMS.
#   make_dist.py --exe Vardigo.exe --readme README.md --license LICENSE
#                --version 1.0.0 --out dist
# The same inputs give the same bytes wherever and whenever it runs: every
# entry's time is SOURCE_DATE_EPOCH (from the environment, else the last
# commit of the tree README.md is in), entries in a fixed order with fixed
# attributes, stored rather than deflated so no zlib version can change them.
import argparse
import hashlib
import os
import subprocess
import sys
import time
import zipfile

SECTION = "## Using Vardigo on Windows"


def source_date_epoch(tree):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", tree, "log", "-1", "--format=%ct"],
                             check=True, capture_output=True, text=True).stdout
        return int(out.strip())
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit("make_dist.py: no SOURCE_DATE_EPOCH and no git history in " + tree +
                 ": set SOURCE_DATE_EPOCH to the release's time (seconds since 1970)")


def windows_text(text):
    """CRLF line ends, whatever the checkout did, for Notepad of old."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def readme_for_windows(readme, version):
    """The README's section for Windows users, with the version filled in."""
    with open(readme, encoding="utf-8") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    try:
        start = lines.index(SECTION)
    except ValueError:
        sys.exit(f"make_dist.py: no '{SECTION}' section in {readme}")
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")),
               len(lines))
    body = "\n".join(lines[start + 1:end]).strip("\n")
    title = f"Vardigo {version}"
    head = (f"{title}\n{'=' * len(title)}\n\n"
            "Vardigo guards an installation of the Ad-Aware anti-spyware product\n"
            "against tampering: it watches Ad-aware.exe and reflist.sig beside it,\n"
            "and tells you at once of every change.\n\n")
    # Plain text: Markdown's emphasis and code marks go.
    body = body.replace("**", "").replace("`", "").replace("VERSION", version)
    return head + body + "\n"


def main():
    p = argparse.ArgumentParser()
    for name in ("--exe", "--readme", "--license", "--version", "--out"):
        p.add_argument(name, required=True)
    args = p.parse_args()

    # A zip entry's time is local DOS time from 1980: taken as UTC here, so
    # the bytes do not follow the builder's time zone.
    stamp = time.gmtime(max(source_date_epoch(os.path.dirname(os.path.abspath(args.readme))),
                            315532800))[:6]
    with open(args.exe, "rb") as f:
        exe = f.read()
    with open(args.license, encoding="utf-8") as f:
        licence = windows_text(f.read())
    # A folder of its own, so that unpacking into Downloads spills nothing.
    folder = f"Vardigo-{args.version}/"
    entries = [(folder, None),
               (folder + "Vardigo.exe", exe),
               (folder + "README.txt", windows_text(readme_for_windows(args.readme, args.version))),
               (folder + "LICENSE.txt", licence)]

    os.makedirs(args.out, exist_ok=True)
    name = f"Vardigo-{args.version}-win32.zip"
    path = os.path.join(args.out, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for entry, data in entries:
            info = zipfile.ZipInfo(entry, date_time=stamp)
            info.create_system = 0  # MS-DOS: no Unix owner or mode bits
            # FILE_ATTRIBUTE_DIRECTORY, or FILE_ATTRIBUTE_ARCHIVE for a file
            info.external_attr = 0x10 if data is None else 0x20
            info.compress_type = zipfile.ZIP_STORED
            z.writestr(info, b"" if data is None else data)
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    # The form sha256sum -c reads.
    with open(os.path.join(args.out, "SHA256SUMS"), "w", newline="\n") as f:
        f.write(f"{digest}  {name}\n")
    print(f"{path}\n{digest}  {name}")


if __name__ == "__main__":
    main()

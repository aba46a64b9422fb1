#!/usr/bin/env python3
# Writes the release a Windows user downloads: OUT/Vardigo-VERSION-win32.zip
# (one folder, Vardigo-VERSION, with Vardigo.exe, README.txt and LICENSE.txt),
# the test kit for a Windows PC, OUT/Vardigo-VERSION-win32-tests.zip (one
# folder, Vardigo-VERSION-tests, with run-tests.cmd, the same Vardigo.exe and
# the test programs and the files they load), and OUT/SHA256SUMS of both.
#   make_dist.py --exe Vardigo.exe --readme README.md --license LICENSE
#                --version 1.0.0 --out dist
#                [--kit-script run-tests.cmd --kit-programs A.exe B.exe ...
#                 --kit-files plant.dll ... --kit-gtest-notice LICENSE]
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


def kit_script(template, version, programs):
    """run-tests.cmd with the version and the programs it runs filled in."""
    with open(template, encoding="utf-8") as f:
        text = f.read()
    names = " ".join(os.path.splitext(os.path.basename(p))[0] for p in programs)
    return windows_text(text.replace("@VERSION@", version).replace("@PROGRAMS@", names)
                        .replace("@PROGRAM_COUNT@", str(len(programs))))


def write_zip(path, entries, stamp):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for entry, data in entries:
            info = zipfile.ZipInfo(entry, date_time=stamp)
            info.create_system = 0  # MS-DOS: no Unix owner or mode bits
            # FILE_ATTRIBUTE_DIRECTORY, or FILE_ATTRIBUTE_ARCHIVE for a file
            info.external_attr = 0x10 if data is None else 0x20
            info.compress_type = zipfile.ZIP_STORED
            z.writestr(info, b"" if data is None else data)
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    p = argparse.ArgumentParser()
    for name in ("--exe", "--readme", "--license", "--version", "--out"):
        p.add_argument(name, required=True)
    p.add_argument("--kit-script")
    p.add_argument("--kit-programs", nargs="*", default=[])
    p.add_argument("--kit-files", nargs="*", default=[])
    p.add_argument("--kit-gtest-notice", help="GoogleTest's licence, which its programs carry")
    args = p.parse_args()
    if bool(args.kit_script) != bool(args.kit_programs):
        sys.exit("make_dist.py: the test kit needs both --kit-script and --kit-programs")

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
    sums = [(name, write_zip(os.path.join(args.out, name), entries, stamp))]
    if args.kit_script:
        # Flat, as the tests find Vardigo.exe and what they load beside themselves.
        kit = f"Vardigo-{args.version}-tests/"
        files = sorted(args.kit_programs + args.kit_files, key=os.path.basename)
        kit_entries = ([(kit, None),
                        (kit + "run-tests.cmd", kit_script(args.kit_script, args.version,
                                                           args.kit_programs)),
                        (kit + "Vardigo.exe", exe),
                        (kit + "LICENSE.txt", licence)] +
                       ([(kit + "GoogleTest-LICENSE.txt",
                          windows_text(read(args.kit_gtest_notice).decode("utf-8")))]
                        if args.kit_gtest_notice else []) +
                       [(kit + os.path.basename(f), read(f)) for f in files])
        kit_name = f"Vardigo-{args.version}-win32-tests.zip"
        sums.append((kit_name, write_zip(os.path.join(args.out, kit_name), kit_entries, stamp)))
    # The form sha256sum -c reads.
    with open(os.path.join(args.out, "SHA256SUMS"), "w", newline="\n") as f:
        for zip_name, digest in sums:
            f.write(f"{digest}  {zip_name}\n")
    for zip_name, digest in sums:
        print(f"{os.path.join(args.out, zip_name)}\n{digest}  {zip_name}")

if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# Two clean clones of the tree's last commit, in folders of different names
# and depths, each build the release one after the other, with another time
# zone, locale and umask; Vardigo.exe, the zip and SHA256SUMS must come out
# byte for byte the same, the test kit's zip too. Uncommitted changes are not
# in the clones. Then the release's content: one folder, and a README.txt
# whose quotes are the program's own texts (readme_texts.py); and the kit's:
# run-tests.cmd, the same Vardigo.exe and the test programs, kept out of the
# release itself.
#   reproducible.sh SOURCE_TREE WORK_DIR      exits 77 (skipped) without git
set -euo pipefail
src=$1
work=$2
git() { command git -c safe.directory='*' "$@"; }
if ! commit=$(git -C "$src" rev-parse --verify HEAD 2>/dev/null); then
  echo "skipped: $src is not a git checkout" >&2
  exit 77
fi
git -C "$src" diff --quiet HEAD || echo "note: uncommitted changes are left out; building $commit" >&2

rm -rf "$work"
clones=("$work/a" "$work/second/clone-b")
settings=("TZ=UTC LC_ALL=C umask=022" "TZ=Pacific/Auckland LC_ALL=C.UTF-8 umask=077")
for i in 0 1; do
  clone=${clones[$i]}
  git clone -q --no-checkout "$src" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  read -r tz lc mask <<<"${settings[$i]}"
  # The release and the test kit: the tests are built too.
  if ! (umask "${mask#umask=}" && cd "$clone" && env "$tz" "$lc" bash -c '
         cmake --preset windows -DVARDIGO_TESTS=ON && cmake --build --preset windows --target dist -j 4
       ') >"$work/build-$i.log" 2>&1; then
    cat "$work/build-$i.log" >&2
    echo "FAILED: the release did not build in $clone" >&2
    exit 1
  fi
done

a=${clones[0]}
b=${clones[1]}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$a/build/windows/CMakeCache.txt")
zip=Vardigo-$version-win32.zip
kit=Vardigo-$version-win32-tests.zip
status=0
for f in build/windows/bin/Vardigo.exe "dist/$zip" "dist/$kit" dist/SHA256SUMS; do
  if [ ! -f "$a/$f" ] || [ ! -f "$b/$f" ]; then
    echo "FAILED: $f missing from a clone's build" >&2
    status=1
  elif cmp -s "$a/$f" "$b/$f"; then
    echo "same: $f ($(stat -c %s "$a/$f") bytes, sha256 $(sha256sum <"$a/$f" | cut -c1-16)...)"
  else
    echo "FAILED: $f differs between the two clones; first differing bytes:" >&2
    cmp -l "$a/$f" "$b/$f" | head -5 >&2 || true
    status=1
  fi
done
[ $status -eq 0 ] || exit $status

# What the release holds: one folder with the exe just built, the README and
# LICENSE, in that order, and SHA256SUMS that checks.
(cd "$a/dist" && sha256sum --quiet -c SHA256SUMS) || { echo "FAILED: SHA256SUMS does not check" >&2; exit 1; }
[ "$(cut -d' ' -f3 "$a/dist/SHA256SUMS")" = "$(printf '%s\n' "$zip" "$kit")" ] ||
  { echo "FAILED: SHA256SUMS does not cover both zips" >&2; exit 1; }
python3 - "$a/dist/$zip" "$a/dist/$kit" "$a/build/windows/bin" "Vardigo-$version/" \
  "Vardigo-$version-tests/" <<'PY'
import sys, zipfile
release, kit, bin_dir, top, kit_top = sys.argv[1:6]
exe = open(bin_dir + "/Vardigo.exe", "rb").read()
z = zipfile.ZipFile(release)
names = z.namelist()
if names != [top] + [top + n for n in ("Vardigo.exe", "README.txt", "LICENSE.txt")]:
    sys.exit(f"FAILED: the zip holds {names}")
if not z.getinfo(top).is_dir():
    sys.exit(f"FAILED: {top} is no folder in the zip")
if z.read(top + "Vardigo.exe") != exe:
    sys.exit("FAILED: the zip's Vardigo.exe is not the one built")
k = zipfile.ZipFile(kit)
programs = ["vardigo_win32_tests.exe", "vardigo_e2e.exe", "vardigo_planting.exe",
            "vardigo_e2e_alone.exe", "plant.dll", "plant_probe.exe"]
want = {kit_top + n for n in ["run-tests.cmd", "Vardigo.exe", "LICENSE.txt"] + programs}
have = set(k.namelist()) - {kit_top, kit_top + "GoogleTest-LICENSE.txt"}
if have != want or not k.getinfo(kit_top).is_dir():
    sys.exit(f"FAILED: the test kit holds {sorted(k.namelist())}")
if k.read(kit_top + "Vardigo.exe") != exe:
    sys.exit("FAILED: the test kit's Vardigo.exe is not the release's")
for n in programs:
    if k.read(kit_top + n) != open(f"{bin_dir}/{n}", "rb").read():
        sys.exit(f"FAILED: the test kit's {n} is not the one built")
cmd = k.read(kit_top + "run-tests.cmd").decode("ascii")
if "@" in cmd.replace("@echo off", "") or "\r\n" not in cmd:
    sys.exit("FAILED: run-tests.cmd is not filled in, or not in CR LF lines")
PY
python3 "$(dirname "$0")/readme_texts.py" "$a/dist/$zip" "Vardigo-$version/" "$a/build/windows/bin/Vardigo.exe"
echo "both clones of $commit give the same release: $zip"

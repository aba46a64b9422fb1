#!/usr/bin/env bash
# Two clean clones of the tree's last commit, in folders of different names
# and depths, each build the release one after the other, with another time
# zone, locale and umask; Vardigo.exe, the zip and SHA256SUMS must come out
# byte for byte the same. Uncommitted changes are not in the clones. Then
# the release's content: one folder, and a README.txt whose quotes are the
# program's own texts (readme_texts.py).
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
  # Only what the release needs: no tests, no GoogleTest.
  if ! (umask "${mask#umask=}" && cd "$clone" && env "$tz" "$lc" bash -c '
         cmake --preset windows -DVARDIGO_TESTS=OFF && cmake --build --preset windows --target dist -j 4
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
status=0
for f in build/windows/bin/Vardigo.exe "dist/$zip" dist/SHA256SUMS; do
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
python3 - "$a/dist/$zip" "$a/build/windows/bin/Vardigo.exe" "Vardigo-$version/" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
top = sys.argv[3]
names = z.namelist()
if names != [top] + [top + n for n in ("Vardigo.exe", "README.txt", "LICENSE.txt")]:
    sys.exit(f"FAILED: the zip holds {names}")
if not z.getinfo(top).is_dir():
    sys.exit(f"FAILED: {top} is no folder in the zip")
if z.read(top + "Vardigo.exe") != open(sys.argv[2], "rb").read():
    sys.exit("FAILED: the zip's Vardigo.exe is not the one built")
PY
python3 "$(dirname "$0")/readme_texts.py" "$a/dist/$zip" "Vardigo-$version/" "$a/build/windows/bin/Vardigo.exe"
echo "both clones of $commit give the same release: $zip"

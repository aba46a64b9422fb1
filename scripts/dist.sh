#!/usr/bin/env bash
# Builds the release a Windows user downloads, dist/Vardigo-VERSION-win32.zip
# and dist/SHA256SUMS, in the Windows tree (build/windows). Its time stamps are
# the last commit's (SOURCE_DATE_EPOCH, unless set), so a clean clone of a
# commit gives the same bytes wherever and whenever it is built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if git rev-parse --git-dir >/dev/null 2>&1 && ! git diff --quiet HEAD 2>/dev/null; then
  echo "note: the tree has uncommitted changes; this zip is not what a clean clone gives" >&2
fi
cmake --preset windows >/dev/null
cmake --build --preset windows --target dist -j "$(nproc)"
echo "dist/SHA256SUMS:"
cat dist/SHA256SUMS

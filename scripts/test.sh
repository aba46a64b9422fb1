#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, and the
# Windows programs under Wine (kernel32 layer and the end-to-end suite); the
# native unit tests also under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# VARDIGO_WERROR=ON makes a warning in our own code an error (CI sets it).
werror=-DVARDIGO_WERROR="${VARDIGO_WERROR:-OFF}"
# First the native unit tests alone under AddressSanitizer and UBSan (their
# first finding fails a test), then everything; the run fails if either does.
cmake --preset sanitize "$werror"
cmake --build --preset sanitize -j "$(nproc)"
sanitized=0
ctest --preset sanitize || sanitized=$?
cmake --preset native "$werror"
cmake --build --preset native -j "$(nproc)"
ctest --preset native
if [ $sanitized -ne 0 ]; then
  echo "the native unit tests failed under the sanitizers (ctest --preset sanitize, above)" >&2
  exit $sanitized
fi

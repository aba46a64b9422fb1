#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, and the
# Windows programs under Wine (kernel32 layer and the end-to-end suite).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# VARDIGO_WERROR=ON makes a warning in our own code an error (CI sets it).
cmake --preset native -DVARDIGO_WERROR="${VARDIGO_WERROR:-OFF}"
cmake --build --preset native -j "$(nproc)"
ctest --preset native

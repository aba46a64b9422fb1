#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, and the
# Windows programs under Wine (kernel32 layer and the end-to-end suite).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset native
cmake --build --preset native -j "$(nproc)"
ctest --preset native

#!/usr/bin/env bash
# Builds everything (native programs, the Windows programs with mingw-w64) and runs every test with CTest,
# the Wine tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${KORVEL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure

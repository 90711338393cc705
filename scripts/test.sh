#!/usr/bin/env bash
# Builds everything (native programs, the Windows programs with mingw-w64, the web page with Emscripten) and
# runs every test with CTest, the Wine tests and the page's in Chromium included; then runs the native tests
# again in an AddressSanitizer + UBSan build, and each libFuzzer harness for a short while (scripts/fuzz.sh runs
# them for long).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DKORVEL_FUZZ=ON -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF
cmake --build build-fuzz -j "$jobs" --target fuzzers
ctest --test-dir build-fuzz -L fuzz --output-on-failure

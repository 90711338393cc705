#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each of them for long, one after another, on fresh seeds
# and on what earlier runs found; prints the executions of each.
#   fuzz.sh [SECONDS]    per harness, 300 unless given
# The build goes to $KORVEL_FUZZ_BUILD (build-fuzz unless set); a failing input is kept in
# <build>/fuzz/runs/<harness>/ as crash-*, to replay with: <build>/bin/<harness> <that file>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
build=${KORVEL_FUZZ_BUILD:-build-fuzz}
harnesses=(patch_run_fuzzer bitmap_patch_fuzzer option_value_fuzzer position_entry_fuzzer font_fuzzer picture_screen_fuzzer
  picture_conversion_fuzzer picture_decode_fuzzer bmp_decoder_fuzzer tga_decoder_fuzzer jpeg_scans_fuzzer)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DKORVEL_FUZZ=ON -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF >/dev/null
cmake --build "$build" -j 2 --target fuzzers >/dev/null
fuzz/make_seeds.sh "$build/bin/korvel_sample" "$build/bin/korvel_font" "$build/bin/korvel_picture" "$build/bin/picture_seeds" \
  "$build/bin/font_seeds" "$build/fuzz/seeds"

failed=0
for harness in "${harnesses[@]}"; do
  fuzz/run_fuzzer.sh "$build/bin/$harness" "$build/fuzz/seeds/$harness" "$build/fuzz/runs/$harness" "$seconds" ||
    failed=1
done
exit "$failed"

#!/usr/bin/env bash
# The main job on the bundled sample: builds the native tool and the sample generator, writes the sample
# into out/sample/ with its font drawn from DejaVu Sans by korvel_font, patches it with all five options,
# printing the tool's console lines, and previews the result: what the patched ELF holds, with its
# background and font as pictures and the screen a TV shows of them; scripts/patch-sample.sh holds these steps.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native

# The build's own lines are shown only when it fails.
quietly() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || cat "$log"
  rm -f "$log"
  return "$status"
}
build=build-sample
echo "Building the tool, the sample generator, the picture and font converters and the preview in $build/ ..."
quietly cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKORVEL_FRONTEND=OFF
quietly cmake --build "$build" -j 2 --target korvel_0.1 korvel_sample korvel_picture korvel_font korvel_preview

folder=out/sample
scripts/patch-sample.sh "$build/bin" "$folder"

printf '\nThe patched file is %s, in the folder %s.\n' "$PWD/$folder/dms-explorer-patched.elf" "$PWD/$folder"

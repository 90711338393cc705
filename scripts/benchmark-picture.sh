#!/usr/bin/env bash
# Times korvel_picture on large photographs against the ImageMagick command a user would run instead, and
# prints a Markdown table of the medians and their ratio:
#   benchmark-picture.sh [RUNS] [PHOTO...]    5 runs each; by default three JPEGs made from Debian's
#                                             5640x3172 Elephants photograph (below)
# The two commands take turns on each photograph (tools/korvel_bench), so that the load of a shared machine
# falls on both alike. Installs what it measures against when run as root (scripts/install-deps.sh benchmark):
# it serves the benchmarks only.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true

scripts/install-deps.sh benchmark

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then
  photos=("$@")
else
  # As a camera writes it (baseline, quality 92, about 6000x3400), a progressive one of about 4000x4000, and
  # the package's own file (progressive, quality 100).
  elephants=/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg
  convert "$elephants" -resize '6000x3375!' -quality 92 -interlace none "$work/baseline-6000x3375.jpg"
  convert "$elephants" -resize '4000x4000^' -gravity center -extent 4000x4000 -quality 92 -interlace JPEG \
    "$work/progressive-4000x4000.jpg"
  photos=("$work/baseline-6000x3375.jpg" "$work/progressive-4000x4000.jpg" "$elephants")
fi

build=build-bench-picture
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF -DKORVEL_FRONTEND=OFF -DKORVEL_PREVIEW=OFF \
  -DKORVEL_FONT=OFF >"$work/build.log" 2>&1 &&
  cmake --build "$build" -j 2 --target korvel_picture korvel_bench >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }

echo "$runs runs of each command, taking turns, $(uname -m), $(nproc) cores, load average" \
  "$(cut -d ' ' -f 1-3 /proc/loadavg) before the runs."
echo
echo "| Photograph | korvel_picture: wall | CPU | ImageMagick: wall | CPU | Share of ImageMagick's wall time |"
echo "|---|---:|---:|---:|---:|---:|"
for photo in "${photos[@]}"; do
  results=$("$build/bin/korvel_bench" "$runs" -- "$build/bin/korvel_picture" "$photo" "$work/korvel.bmp" \
    -- convert "$photo" -resize '512x480^' -gravity center -extent 512x480 -colors 256 BMP3:"$work/convert.bmp")
  { read -r korvel_wall korvel_cpu _; read -r convert_wall convert_cpu _; } <<<"$results"
  kind=progressive
  [ "$(identify -format '%[interlace]' "$photo")" = None ] && kind=baseline
  awk -v name="$(basename "$photo") ($(identify -format '%wx%h' "$photo"), $kind)" -v kw="$korvel_wall" \
    -v kc="$korvel_cpu" -v cw="$convert_wall" -v cc="$convert_cpu" \
    'BEGIN { printf "| %s | %.0f ms | %.0f ms | %.0f ms | %.0f ms | **%.2f** |\n", name, kw / 1000, kc / 1000,
             cw / 1000, cc / 1000, kw / cw }'
done
echo
echo "Load average after the runs: $(cut -d ' ' -f 1-3 /proc/loadavg)."

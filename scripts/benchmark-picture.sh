#!/usr/bin/env bash
# Times korvel_picture on a large photograph against the ImageMagick command a user would run instead, and
# prints a Markdown table of the medians and their ratio:
#   benchmark-picture.sh [RUNS] [PHOTO]    5 runs each and Debian's 5640x3172 Elephants photograph unless given
# The two commands take turns (tools/korvel_bench), so that the load of a shared machine falls on both alike.
# Installs what it measures against when run as root (scripts/install-deps.sh benchmark): it serves the
# benchmarks only.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
photo=${2:-/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg}

scripts/install-deps.sh benchmark

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=build-bench-picture
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_WINDOWS=OFF -DKORVEL_FRONTEND=OFF -DKORVEL_PREVIEW=OFF \
  -DKORVEL_FONT=OFF >"$work/build.log" 2>&1 &&
  cmake --build "$build" -j 2 --target korvel_picture korvel_bench >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }

results=$("$build/bin/korvel_bench" "$runs" -- "$build/bin/korvel_picture" "$photo" "$work/korvel.bmp" \
  -- convert "$photo" -resize '512x480^' -gravity center -extent 512x480 -colors 256 BMP3:"$work/convert.bmp")
{ read -r korvel_us _; read -r convert_us _; } <<<"$results"

echo "$runs runs each, taking turns, on $(basename "$photo") ($(identify -format '%wx%h' "$photo")), $(uname -m)," \
  "$(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg) after the runs."
echo
echo "| Command | Median wall time | Share of ImageMagick's |"
echo "|---|---:|---:|"
row() {
  awk -v name="$1" -v us="$2" -v base="$convert_us" \
    'BEGIN { printf "| %s | %.0f ms | %.2f |\n", name, us / 1000, us / base }'
}
row '`korvel_picture PHOTO OUT.bmp`' "$korvel_us"
row "\`convert PHOTO -resize '512x480^' -gravity center -extent 512x480 -colors 256 BMP3:OUT.bmp\`" "$convert_us"

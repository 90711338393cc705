#!/usr/bin/env bash
# Times korvel_picture on large photographs of the kinds phones and the web give (WebP, AVIF, HEIC, a CMYK JPEG,
# an Adobe RGB JPEG with its profile) against the ImageMagick command a user would run instead, and prints a
# Markdown table of the medians, their ratio and korvel_picture's peak memory:
#   benchmark-photo-kinds.sh [RUNS]    5 runs each
#   CORES=0,1 benchmark-photo-kinds.sh   both commands held to those cores (taskset), as on a 2-core machine
# The photographs are made from Debian's 5640x3172 Elephants wallpaper, at the sizes phones and cameras give
# them: an 8000x6000 WebP (lossy, quality 90), an 8064x6048 HEIC as a 48-megapixel phone writes it (a grid of
# tiles), a 6720x5040 one as heif-enc does (one image, the largest the memory rule takes of one), and a
# 6000x4000 AVIF (quality 90), a 6000x3375 CMYK JPEG and Adobe RGB JPEG (quality 92), and beside them the same
# JPEG in sRGB. The two commands take
# turns on each photograph (tools/korvel_bench), so that the load of a shared machine falls on both alike.
# Installs what it measures against when run as root (scripts/install-deps.sh benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
pinned=()
[ -n "${CORES:-}" ] && pinned=(taskset -c "$CORES")

scripts/install-deps.sh benchmark

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
elephants=/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg
profiles=/usr/share/color/icc/ghostscript
convert "$elephants" -resize '8000x6000!' "$work/8000x6000.png"
cwebp -quiet -q 90 "$work/8000x6000.png" -o "$work/photo-8000x6000.webp"
convert "$elephants" -resize '8064x6048!' "$work/8064x6048.png"
convert "$elephants" -resize '6720x5040!' "$work/6720x5040.png"
heif-enc -q 90 "$work/6720x5040.png" -o "$work/photo-6720x5040.heic" >/dev/null
# As a phone writes it: a grid of 512x512 tiles, which heif-enc does not make (scripts/heic-grid.py).
scripts/heic-grid.py "$work/8064x6048.png" "$work/grid-8064x6048.heic" 90
convert "$elephants" -resize '6000x4000!' "$work/6000x4000.png"
avifenc -j all -s 8 --min 10 --max 30 "$work/6000x4000.png" -o "$work/photo-6000x4000.avif" >/dev/null
convert "$elephants" -resize '6000x3375!' -colorspace CMYK -quality 92 "$work/cmyk-6000x3375.jpg"
# The same in sRGB without a profile: what the two JPEGs above cost beyond any baseline JPEG.
convert "$elephants" -resize '6000x3375!' -quality 92 -interlace none "$work/srgb-6000x3375.jpg"
convert "$elephants" -resize '6000x3375!' -profile "$profiles/srgb.icc" -profile "$profiles/a98.icc" -quality 92 \
  "$work/adobe-rgb-6000x3375.jpg"
rm "$work/"*.png
photos=("$work/photo-8000x6000.webp" "$work/grid-8064x6048.heic" "$work/photo-6720x5040.heic" "$work/photo-6000x4000.avif"
  "$work/cmyk-6000x3375.jpg" "$work/adobe-rgb-6000x3375.jpg" "$work/srgb-6000x3375.jpg")

build=build-bench-picture
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF -DKORVEL_FRONTEND=OFF \
  -DKORVEL_PREVIEW=OFF -DKORVEL_FONT=OFF >"$work/build.log" 2>&1 &&
  cmake --build "$build" -j 2 --target korvel_picture korvel_bench >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }

echo "$runs runs of each command, taking turns, $(uname -m), ${CORES:+cores $CORES of }$(nproc) cores, load average" \
  "$(cut -d ' ' -f 1-3 /proc/loadavg) before the runs."
echo
echo "| Photograph | korvel_picture: wall | CPU | peak memory | ImageMagick: wall | CPU | Share of ImageMagick's wall time |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for photo in "${photos[@]}"; do
  results=$("${pinned[@]}" "$build/bin/korvel_bench" "$runs" -- "$build/bin/korvel_picture" "$photo" "$work/korvel.bmp" \
    -- convert "$photo" -resize '512x480^' -extent 512x480 -dither FloydSteinberg -colors 256 BMP3:"$work/convert.bmp")
  { read -r korvel_wall korvel_cpu korvel_memory; read -r convert_wall convert_cpu _; } <<<"$results"
  awk -v name="$(basename "$photo") ($(du -h "$photo" | cut -f 1))" -v kw="$korvel_wall" -v kc="$korvel_cpu" \
    -v km="$korvel_memory" -v cw="$convert_wall" -v cc="$convert_cpu" \
    'BEGIN { printf "| %s | %.0f ms | %.0f ms | %.0f MiB | %.0f ms | %.0f ms | **%.2f** |\n", name, kw / 1000,
             kc / 1000, km / 1024, cw / 1000, cc / 1000, kw / cw }'
done
echo
echo "Load average after the runs: $(cut -d ' ' -f 1-3 /proc/loadavg)."

#!/usr/bin/env bash
# How much detail korvel_picture keeps from a large progressive JPEG, which it decodes reduced and from part of
# its scans, and how long it takes; prints a Markdown table, one row a picture:
#   benchmark-progressive.sh [RUNS] [PHOTO...]    5 timed runs each; by default progressive JPEGs of 3000 to
#                                                 8000 pixels a side made from Debian's wallpapers (below)
# The reference is the fully decoded picture cut to 4:3 as korvel_picture frames it (cover, centred) and
# area-averaged to 512x480 in linear light, as korvel_picture scales. Against it, plain PSNR (over the three
# channels, scripts/picture-measures.py) of three results, dithered and not: korvel_picture given the fully
# decoded picture (as PNG), given libjpeg's decode of every scan at the reduction it takes (as BMP), and given
# the JPEG itself. Times: korvel_picture on the JPEG against ImageMagick's command of
# scripts/benchmark-picture.sh, taking turns (tools/korvel_bench), medians of wall time. Installs what it
# measures with when run as root (scripts/install-deps.sh benchmark, and djpeg and cjpeg of
# libjpeg-turbo-progs). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true

scripts/install-deps.sh benchmark
if ! command -v cjpeg >/dev/null || ! command -v djpeg >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y -q libjpeg-turbo-progs >/dev/null
  else
    echo "needs cjpeg and djpeg: apt-get install libjpeg-turbo-progs" >&2
    exit 1
  fi
fi
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then
  photos=("$@")
else
  # libjpeg's usual scan script, as ImageMagick's -interlace JPEG and cjpeg -progressive write it, at 4:2:0,
  # 4:2:2 and 4:4:4: the painting of mate-backgrounds as the package has it (two sizes, 4:2:2, quality 100),
  # made square and larger, and photographs of its nature set made larger.
  abstract=/usr/share/backgrounds/mate/abstract nature=/usr/share/backgrounds/mate/nature
  convert "$abstract/Elephants_5640x3172.jpg" -resize '4000x4000^' -gravity center -extent 4000x4000 -quality 92 \
    -interlace JPEG "$work/progressive-4000x4000.jpg"
  convert "$abstract/Elephants_5640x3172.jpg" -resize '8000x4500!' ppm:- |
    cjpeg -progressive -quality 90 -outfile "$work/elephants-cjpeg-420-8000x4500.jpg"
  convert "$abstract/Elephants_5640x3172.jpg" -resize '6000x4000!' ppm:- |
    cjpeg -progressive -quality 95 -sample 1x1 -outfile "$work/elephants-cjpeg-444-6000x4000.jpg"
  convert "$nature/Wood.jpg" -resize '3200x2400!' ppm:- |
    cjpeg -progressive -quality 85 -outfile "$work/wood-cjpeg-420-3200x2400.jpg"
  convert "$nature/Wood.jpg" -resize '6400x4800!' ppm:- |
    cjpeg -progressive -quality 85 -outfile "$work/wood-cjpeg-420-6400x4800.jpg"
  convert "$nature/LadyBird.jpg" -resize '3000x3000!' -quality 85 -sampling-factor 2x2 -interlace JPEG \
    "$work/ladybird-im-420-3000x3000.jpg"
  convert "$nature/TwoWings.jpg" -resize '4096x2560!' -quality 95 -sampling-factor 1x1 -interlace JPEG \
    "$work/twowings-im-444-4096x2560.jpg"
  photos=("$abstract/Elephants_5640x3172.jpg" "$abstract/Elephants_3840x2160.jpg" "$work"/*.jpg)
fi

build=build-bench-picture
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF -DKORVEL_FRONTEND=OFF -DKORVEL_PREVIEW=OFF \
  -DKORVEL_FONT=OFF >"$work/build.log" 2>&1 &&
  cmake --build "$build" -j 2 --target korvel_picture korvel_bench >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
picture=$build/bin/korvel_picture

echo "$runs timed runs of each command, taking turns, $(uname -m), $(nproc) cores, load average" \
  "$(cut -d ' ' -f 1-3 /proc/loadavg) before the runs."
echo
echo "| Picture | Reduction | PSNR dithered: full decode / every scan / korvel_picture | undithered | korvel_picture: wall | ImageMagick: wall | Share |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for photo in "${photos[@]}"; do
  name=$(basename "${photo%.*}")
  read -r width height sampling < <(identify -format '%w %h %[jpeg:sampling-factor]\n' "$photo")
  # The cut of cover (geometry.cpp): 4:3 of the whole height or width, rounded, centred.
  if [ $((width * 3)) -gt $((height * 4)) ]; then
    cutWidth=$(((8 * height + 3) / 6)) cutHeight=$height
  else
    cutWidth=$width cutHeight=$(((6 * width + 4) / 8))
  fi
  reduction=1
  for r in 8 4 2; do
    if [ "$cutWidth" -ge $((2 * 512 * r)) ] && [ "$cutHeight" -ge $((2 * 480 * r)) ]; then reduction=$r; break; fi
  done
  full=$work/$name.full.png every=$work/$name.every.bmp ref=$work/$name.ref.png
  convert "$photo" -define png:compression-level=1 "$full"
  convert "$full" -crop "${cutWidth}x${cutHeight}+$(((width - cutWidth) / 2))+$(((height - cutHeight) / 2))" +repage \
    -colorspace RGB -scale '512x480!' -colorspace sRGB -depth 8 -type TrueColor "$ref"
  djpeg -scale "1/$reduction" -bmp -outfile "$every" "$photo"
  list=$work/$name.list
  : >"$list"
  for source in full:"$full" every:"$every" korvel:"$photo"; do
    "$picture" "${source#*:}" "$work/$name.${source%%:*}-dither.bmp" >/dev/null
    "$picture" --no-dither "${source#*:}" "$work/$name.${source%%:*}-plain.bmp" >/dev/null
    echo "${source%%:*}-dither $ref $work/$name.${source%%:*}-dither.bmp" >>"$list"
    echo "${source%%:*}-plain $ref $work/$name.${source%%:*}-plain.bmp" >>"$list"
  done
  psnr=$("$python" scripts/picture-measures.py <"$list" | awk '{ printf "%s=%.2f ", $1, $2 }')
  times=$("$build/bin/korvel_bench" "$runs" -- "$picture" "$photo" "$work/korvel.bmp" \
    -- convert "$photo" -resize '512x480^' -gravity center -extent 512x480 -colors 256 BMP3:"$work/convert.bmp")
  { read -r korvel_wall _; read -r convert_wall _; } <<<"$times"
  awk -v name="$name ($width x $height, $sampling)" -v reduction="$reduction" -v psnr="$psnr" -v kw="$korvel_wall" \
    -v cw="$convert_wall" 'BEGIN {
      n = split(psnr, pairs, " "); for (i = 1; i <= n; ++i) { split(pairs[i], kv, "="); v[kv[1]] = kv[2] }
      printf "| %s | 1/%d | %s / %s / %s | %s / %s / %s | %.0f ms | %.0f ms | **%.2f** |\n", name, reduction,
        v["full-dither"], v["every-dither"], v["korvel-dither"], v["full-plain"], v["every-plain"], v["korvel-plain"],
        kw / 1000, cw / 1000, kw / cw }'
done
echo
echo "Load average after the runs: $(cut -d ' ' -f 1-3 /proc/loadavg)."

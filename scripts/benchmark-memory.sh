#!/usr/bin/env bash
# Peak memory (largest resident set, /usr/bin/time's %M) of korvel_picture on pictures of every kind read, at
# the largest sizes it takes (a HEIC at a phone's), and on endless devices, next to the ImageMagick command a
# user would run instead; prints a Markdown table:
#   benchmark-memory.sh [SIDE]    the side of the largest pictures, 14000 unless given
# Set KORVEL_BUILD to a configured build folder to use it instead of build-bench-picture. The pictures are made
# by ImageMagick in a temporary folder (about 1.5 GB for a side of 14000). Installs what it measures against
# when run as root (scripts/install-deps.sh benchmark): it serves the benchmarks only.
set -euo pipefail
cd "$(dirname "$0")/.."
side=${1:-14000}

scripts/install-deps.sh benchmark

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=${KORVEL_BUILD:-build-bench-picture}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF -DKORVEL_FRONTEND=OFF \
    -DKORVEL_PREVIEW=OFF -DKORVEL_FONT=OFF >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
fi
cmake --build "$build" -j 2 --target korvel_picture >>"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

# A raw PPM: a smooth gradient with a fine checkerboard over it, made of 256 rows repeated, so that making
# hundreds of megapixels takes seconds. netpbm and libjpeg-turbo's cjpeg encode it: ImageMagick's own limits
# (128 megapixels, 1 GiB of disk cache) would not let it make pictures that large.
ppm() {  # WIDTH HEIGHT OUTPUT
  python3 - "$@" <<'PY'
import sys
width, height, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rows = []
for band in range(256):
    row = bytearray(3 * width)
    for x in range(width):
        detail = 24 if (x // 2 + band) % 2 else 0
        row[3 * x:3 * x + 3] = bytes((32 + 200 * x // width + detail // 2, 56 + band // 2 + detail, 96 + detail))
    rows.append(bytes(row))
with open(path, "wb") as out:
    out.write(b"P6 %d %d 255\n" % (width, height))
    for y in range(height):
        out.write(rows[y * 256 // height if y % 2 else (y * 256 // height + 1) % 256])
PY
}
ppm "$side" "$side" "$work/large.ppm"
pnmtopng "$work/large.ppm" >"$work/large.png"
pnmtopng -interlace "$work/large.ppm" >"$work/interlaced.png"
ppmtobmp -bpp 24 "$work/large.ppm" >"$work/large.bmp" 2>/dev/null
cjpeg -quality 90 "$work/large.ppm" >"$work/baseline.jpg"
cjpeg -quality 90 -progressive "$work/large.ppm" >"$work/progressive.jpg"
ppmtotga -rgb "$work/large.ppm" >"$work/large.tga" 2>/dev/null
# A GIF takes 256 colours at most: six levels a channel.
pnmdepth 5 "$work/large.ppm" | pamtogif >"$work/large.gif" 2>/dev/null
rm "$work/large.ppm"
# A HEIC as a 48-megapixel phone writes it, a grid of 512x512 tiles (scripts/heic-grid.py), of the same kind of
# picture: libheif holds a HEIC's whole picture, which at any side near the one above would be refused.
ppm 8064 6048 "$work/phone.ppm"
pnmtopng "$work/phone.ppm" >"$work/phone.png"
scripts/heic-grid.py "$work/phone.png" "$work/grid.heic" 90
rm "$work/phone.ppm" "$work/phone.png"

peak() {  # COMMAND...: the peak in MiB, and the command's last line of standard error
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>"$work/err" || true
  printf '%s\t%s\n' "$(($(tail -n 1 "$work/peak") / 1024))" "$(grep -v '^Command' "$work/err" | head -n 1)"
}

echo "$(uname -m), $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo) of memory."
echo
echo "| Input | File | korvel_picture: peak | Its outcome | ImageMagick: peak |"
echo "|---|---:|---:|---|---:|"
for input in large.png interlaced.png large.bmp baseline.jpg progressive.jpg large.tga large.gif grid.heic /dev/zero \
  /dev/urandom; do
  path=$work/$input
  if [ -e "$input" ]; then path=$input; fi
  IFS=$'\t' read -r korvel line < <(peak "$build/bin/korvel_picture" "$path" "$work/korvel.bmp")
  outcome=converted
  [ -n "$line" ] && outcome="refused: ${line#*"$path" }"
  if [ -f "$path" ]; then
    name="$input ($(identify -ping -format '%wx%h' "$path" 2>/dev/null || echo "${side}x$side"))"
    file="$(($(stat -c %s "$path") / 1048576)) MiB"
    IFS=$'\t' read -r magick line < <(peak convert "$path" -resize '512x480^' -gravity center -extent 512x480 \
      -colors 256 BMP3:"$work/convert.bmp")
    magick="$magick MiB${line:+ (failed: ${line#convert*: })}"
  else
    name=$input file="endless" magick="not run: it reads the whole device"
  fi
  echo "| $name | $file | $korvel MiB | $outcome | $magick |"
done

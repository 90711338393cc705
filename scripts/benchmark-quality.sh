#!/usr/bin/env bash
# Compares korvel_picture's colour reduction with ImageMagick's and pngquant's, dithered and not, and prints
# Markdown tables of four measures a picture (scripts/picture-measures.py says what each is):
#   benchmark-quality.sh [PICTURE...]     by default 24 pictures of Debian's wallpaper packages
# Each picture is first cut to 512x480 by ImageMagick (centre cut, then scaled), the same reference for all,
# which korvel_picture takes pixel for pixel, so that only the colour reduction is compared. Installs what it
# measures against and with when run as root (scripts/install-deps.sh benchmark): they serve the benchmarks
# only. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh benchmark
backgrounds=/usr/share/backgrounds
if [ $# -gt 0 ]; then
  pictures=("$@")
else
  # The nature photographs of mate-backgrounds, and smooth artwork, gradients, a sky, flat-colour
  # illustrations and dark scenes from mate-backgrounds, gnome-backgrounds and sway-backgrounds.
  pictures=("$backgrounds"/mate/nature/*.jpg
    "$backgrounds"/mate/desktop/{GreenTraditional.jpg,Ubuntu-Mate-{Cold,Dark,Radioactive,Warm}-no-logo.png}
    "$backgrounds"/gnome/{adwaita-d,adwaita-l,licorice-d,pixels-l,truchet-d,wood-d}.webp
    "$backgrounds"/sway/Sway_Wallpaper_Blue_1920x1080.png)
fi
# Debian's Python, which has the packages install-deps.sh installs, whatever python3 comes first in PATH.
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S . -B build-quality -DCMAKE_BUILD_TYPE=Release -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF -DKORVEL_FRONTEND=OFF \
  -DKORVEL_PREVIEW=OFF -DKORVEL_FONT=OFF >"$work/build.log" 2>&1 &&
  cmake --build build-quality -j 2 --target korvel_picture >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
picture=build-quality/bin/korvel_picture

# Every reducer's output of every picture, then one line each for the measuring program: name.reducer ref out.
list=$work/list
for source in "${pictures[@]}"; do
  name=$(basename "${source%.*}")
  ref=$work/$name.png
  convert "$source" -strip -resize '512x480^' -gravity center -extent 512x480 -depth 8 -type TrueColor "$ref"
  "$picture" "$ref" "$work/$name.korvel-dither.bmp" >/dev/null
  "$picture" --no-dither "$ref" "$work/$name.korvel-plain.bmp" >/dev/null
  convert "$ref" -dither FloydSteinberg -colors 256 PNG24:"$work/$name.im-dither.png"
  convert "$ref" +dither -colors 256 PNG24:"$work/$name.im-plain.png"
  pngquant --force --output "$work/$name.pngquant-dither.png" 256 "$ref"
  pngquant --nofs --force --output "$work/$name.pngquant-plain.png" 256 "$ref"
  for out in "$work/$name".*-*.*; do
    reducer=$(basename "$out")
    echo "$name.${reducer%.*} $ref $out" | sed "s/\.$name\./\./"
  done >>"$list"
done
results=$work/results
"$python" scripts/picture-measures.py <"$list" >"$results"

# table KIND: one row a picture; each cell the measure for korvel_picture, ImageMagick and pngquant; a mark
# where korvel_picture is not at least as good as the better of the two (higher PSNR and SSIM, lower grain and
# flicker: those are judged on the mean); then the means.
table() {
  awk -v kind="$1" '
    {
      split($1, part, "."); name = part[1]; split(part[2], who, "-")
      if (who[2] != kind) next
      if (!(name in seen)) { seen[name] = 1; names[++n] = name }
      for (m = 1; m <= 5; ++m) { value[name, who[1], m] = $(m + 1); sum[who[1], m] += $(m + 1) }
    }
    function cell(name, m, format, higherIsBetter, markShort,    k, i, p, best, mark) {
      k = value[name, "korvel", m]; i = value[name, "im", m]; p = value[name, "pngquant", m]
      best = higherIsBetter ? (i > p ? i : p) : (i < p ? i : p)
      mark = markShort && (higherIsBetter ? k < best : k > best) ? " **<**" : ""
      return sprintf(format " / " format " / " format "%s", k, i, p, mark)
    }
    END {
      print "| Picture | PSNR | blurred PSNR | blurred SSIM | grain | flicker |"
      print "|---|---:|---:|---:|---:|---:|"
      for (j = 1; j <= n; ++j) {
        f = names[j]
        printf "| %s | %s | %s | %s | %s | %s |\n", f, cell(f, 1, "%.2f", 1, kind == "plain"),
          cell(f, 2, "%.2f", 1, kind == "dither"), cell(f, 3, "%.5f", 1, kind == "dither"),
          cell(f, 4, "%.2f", 0, 0), cell(f, 5, "%.2f", 0, 0)
      }
      for (m = 1; m <= 5; ++m)
        for (w = 1; w <= 3; ++w) { split("korvel im pngquant", who, " "); value["**mean**", who[w], m] = sum[who[w], m] / n }
      printf "| **mean** | %s | %s | %s | %s | %s |\n", cell("**mean**", 1, "%.2f", 1, 0),
        cell("**mean**", 2, "%.2f", 1, 0), cell("**mean**", 3, "%.5f", 1, 0), cell("**mean**", 4, "%.2f", 0, kind == "dither"),
        cell("**mean**", 5, "%.2f", 0, kind == "dither")
    }' "$results"
}

echo "${#pictures[@]} pictures cut to 512x480; each cell: korvel_picture / ImageMagick / pngquant; **<** where"
echo "korvel_picture is behind the better of the two on a goal's measure."
echo
echo "Dithered (korvel_picture; convert -dither FloydSteinberg -colors 256; pngquant 256):"
echo
table dither
echo
echo "Without dither (korvel_picture --no-dither; convert +dither -colors 256; pngquant --nofs 256):"
echo
table plain

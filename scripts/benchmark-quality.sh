#!/usr/bin/env bash
# Compares korvel_picture's colour reduction with ImageMagick's and pngquant's on real photographs, and prints
# Markdown tables: PSNR without dither, PSNR after a Gaussian blur of sigma 1 with dither, and the time each took.
#   benchmark-quality.sh [PHOTO...]     by default the nature photographs of Debian's mate-backgrounds
# Each photograph is first cut to 512x480 (centre cut to 4:3, then scaled) by ImageMagick: the same reference
# for all, which korvel_picture takes pixel for pixel, so that only the colour reduction is compared. The
# figures come from tools/korvel_colour_bench, the project's own measuring program. Installs what it measures against when
# run as root (imagemagick, pngquant, mate-backgrounds): they serve this benchmark only.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh benchmark
if [ $# -gt 0 ]; then photos=("$@"); else photos=(/usr/share/backgrounds/mate/nature/*.jpg); fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S . -B build-quality -DCMAKE_BUILD_TYPE=Release -DKORVEL_WINDOWS=OFF -DKORVEL_FRONTEND=OFF \
  -DKORVEL_PREVIEW=OFF -DKORVEL_FONT=OFF >"$work/build.log" 2>&1 &&
  cmake --build build-quality -j 2 --target korvel_picture korvel_colour_bench >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
picture=build-quality/bin/korvel_picture
bench=build-quality/bin/korvel_colour_bench

# Runs a command, then prints its wall time in milliseconds.
timed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# One line a photograph and reducer: photo reducer milliseconds psnr blurred_psnr. Every time is a whole
# process's wall time, reading and writing files included, except "alone": the median of five calls of the
# quantizer inside the measuring program.
results=$work/results
for photo in "${photos[@]}"; do
  name=$(basename "${photo%.*}")
  ref=$work/$name.png
  convert "$photo" -resize '512x480^' -gravity center -extent 512x480 +repage -strip PNG24:"$ref"
  bmp=$work/out.bmp out=$work/out.png
  ms=$(timed "$picture" --no-dither "$ref" "$bmp")
  echo "$name korvel-plain $ms $("$bench" compare "$ref" "$bmp")" >>"$results"
  ms=$(timed "$picture" "$ref" "$bmp")
  echo "$name korvel-dither $ms $("$bench" compare "$ref" "$bmp")" >>"$results"
  echo "$name alone-plain $("$bench" quantize "$ref" --no-dither)" >>"$results"
  echo "$name alone-dither $("$bench" quantize "$ref")" >>"$results"
  ms=$(timed convert "$ref" +dither -colors 256 PNG24:"$out")
  echo "$name im-plain $ms $("$bench" compare "$ref" "$out")" >>"$results"
  ms=$(timed convert "$ref" -dither FloydSteinberg -colors 256 PNG24:"$out")
  echo "$name im-dither $ms $("$bench" compare "$ref" "$out")" >>"$results"
  ms=$(timed pngquant --nofs --force --output "$out" 256 "$ref")
  echo "$name pngquant-plain $ms $("$bench" compare "$ref" "$out")" >>"$results"
  ms=$(timed pngquant --force --output "$out" 256 "$ref")
  echo "$name pngquant-dither $ms $("$bench" compare "$ref" "$out")" >>"$results"
done

# table KIND FIELD: one row a photograph, a column pair (figure, time) a reducer, then the means; FIELD 4 is
# PSNR, 5 blurred PSNR.
table() {
  echo "| Photo | korvel_picture | time | quantize() alone | ImageMagick | time | pngquant | time |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|"
  awk -v kind="$1" -v field="$2" '
    $2 ~ "-" kind "$" {
      split($2, part, "-"); who = part[1]
      if (!($1 in seen)) { seen[$1] = 1; photos[++n] = $1 }
      value[$1, who] = $field; time[$1, who] = $3; sum[who] += $field; tsum[who] += $3
    }
    function row(label, korvel, korvelTime, alone, im, imTime, pq, pqTime) {
      printf "| %s | %s | %.0f ms | %.1f ms | %s | %.0f ms | %s | %.0f ms |\n", label, korvel, korvelTime, alone,
        im, imTime, pq, pqTime
    }
    function dB(x, bold) { return sprintf(bold ? "**%.2f dB**" : "%.2f dB", x) }
    END {
      for (p = 1; p <= n; ++p) {
        f = photos[p]
        row(f, dB(value[f, "korvel"]), time[f, "korvel"], time[f, "alone"], dB(value[f, "im"]), time[f, "im"],
          dB(value[f, "pngquant"]), time[f, "pngquant"])
      }
      row("**mean**", dB(sum["korvel"] / n, 1), tsum["korvel"] / n, tsum["alone"] / n, dB(sum["im"] / n, 1),
        tsum["im"] / n, dB(sum["pngquant"] / n, 1), tsum["pngquant"] / n)
    }' "$results"
}

echo "${#photos[@]} photographs cut to 512x480; $(uname -m), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "Without dither (korvel_picture --no-dither; convert +dither -colors 256; pngquant --nofs 256): PSNR"
echo
table plain 4
echo
echo "Dithered (korvel_picture; convert -dither FloydSteinberg -colors 256; pngquant 256): PSNR after a"
echo "Gaussian blur of sigma 1 on both pictures"
echo
table dither 5
echo
echo "Dithered, plain PSNR:"
echo
table dither 4

#!/usr/bin/env bash
# korvel_picture.exe under Wine, with every path named outside the ANSI code page: it must write the same BMP
# as the native program, byte for byte, for pictures of every decoder and each fit, and refuse, give its usage
# and fail to write as the native one does. Needs KORVEL_WINDOWS_BIN and KORVEL_NATIVE_BIN, and a Wine session
# in the environment.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pictures="$work/Образцы"
out="$work/サンプル ä€"
mkdir -p "$pictures" "$out" "$work/native"
"$KORVEL_NATIVE_BIN/picture_seeds" "$pictures"
head -c 100 "$pictures/baseline.jpg" >"$pictures/обрезан.jpg"
# The kinds phones and the web give, made by Debian's encoders from the sample's photo-like picture.
"$KORVEL_NATIVE_BIN/korvel_sample" "$work/sample" >/dev/null
photo=("$work"/sample/*.png)
cwebp -quiet -q 90 "${photo[0]}" -o "$pictures/photo.webp"
cwebp -quiet -lossless -exact "$pictures/rgba16-interlaced.png" -o "$pictures/clear.webp"
heif-enc -q 80 "${photo[0]}" -o "$pictures/photo.heic" >/dev/null
heif-enc -A -q 80 "${photo[0]}" -o "$pictures/photo.avif" >/dev/null

source "$KORVEL_SOURCE_DIR/tests/wine/windows-programs.sh"
picture() { run_windows korvel_picture.exe "$@"; }

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Input, then the options of the run.
cases=(
  "rgba16-interlaced.png|"
  "palette-transparent.png|--fit contain"
  "progressive-exif6.jpg|--fit stretch"
  "grey.jpg|--no-dither"
  "transparent.gif|"
  "smaller-than-screen.gif|--fit contain"
  "rgba.bmp|--fit contain --no-dither"
  "os2-8bit.bmp|"
  "1bit.bmp|"
  "rle8.bmp|"
  "rle4.bmp|--no-dither"
  "565-table.bmp|"
  "v5-4444-top-down.bmp|--fit contain"
  "exif6.png|"
  "stray-bytes.jpg|"
  "rgba.tga|"
  "rle-mapped.tga|--no-dither"
  "photo.webp|"
  "clear.webp|--fit contain"
  "photo.heic|--fit stretch"
  "photo.avif|"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*} options=${entry#*|}
  # shellcheck disable=SC2086  # the options are words
  "$KORVEL_NATIVE_BIN/korvel_picture" $options "$pictures/$name" "$work/native/$name.bmp" >/dev/null
  # shellcheck disable=SC2086
  picture $options "$pictures/$name" "$out/$name.bmp"
  [ "$status" = 0 ] || fail "exit status $status for $name $options: $(cat "$work/stderr")"
  cmp -s "$work/native/$name.bmp" "$out/$name.bmp" || fail "$name $options: the BMP differs from the native one"
done

picture "$pictures/обрезан.jpg" "$out/refused.bmp"
[ "$status" = 2 ] || fail "exit status $status for a cut JPEG, expected 2"
grep -q "^korvel_picture: $(win "$pictures/обрезан.jpg" | sed 's/\\/\\\\/g') is a damaged or incomplete JPEG" "$work/stderr" ||
  fail "the refusal does not name the file: $(cat "$work/stderr")"
[ ! -e "$out/refused.bmp" ] || fail "a BMP was written for a cut JPEG"

picture "$pictures/rgb.png" "$work/нет/out.bmp"
[ "$status" = 255 ] || fail "exit status $status for an output in a missing folder, expected 255"
# The system's own words for the reason, as Windows gives them.
grep -q "^korvel_picture: cannot write .*out.bmp: ." "$work/stderr" || fail "no reason for the write: $(cat "$work/stderr")"

picture "$pictures/rgb.png"
[ "$status" = 1 ] || fail "exit status $status for one argument, expected 1"
grep -q "^korvel_picture: needs an INPUT picture and an OUTPUT.bmp" "$work/stderr" || fail "no usage for one argument"
grep -q "^Try 'korvel_picture --help'." "$work/stderr" || fail "no pointer to --help"

leftovers=$(find "$out" -type f ! -name '*.bmp')
[ -z "$leftovers" ] || fail "files left behind: $leftovers"

[ "$failures" -eq 0 ] || { echo "$failures problem(s)"; exit 1; }
echo "ok   korvel_picture.exe writes, refuses and reports as the native program does"

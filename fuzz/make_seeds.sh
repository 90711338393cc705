#!/usr/bin/env bash
# Writes the seed inputs of every harness, one folder each:
#   make_seeds.sh KORVEL_SAMPLE KORVEL_FONT KORVEL_PICTURE PICTURE_SEEDS FONT_SEEDS FOLDER
# The bitmap seeds are korvel_picture's BMP of the sample generator's picture and korvel_font's font of DejaVu
# Sans; the patch run seeds name the usual files in the recipes that patch_run_fuzzer.cpp describes.
set -euo pipefail
generator=$1 font=$2 converter=$3 pictures=$4 fonts=$5 out=$6
rm -rf "$out"
mkdir -p "$out"/{patch_run_fuzzer,bitmap_patch_fuzzer,option_value_fuzzer,position_entry_fuzzer,font_fuzzer} \
  "$out"/{picture_screen_fuzzer,picture_conversion_fuzzer,picture_decode_fuzzer,bmp_decoder_fuzzer,tga_decoder_fuzzer} \
  "$out"/{jpeg_scans_fuzzer,webp_decoder_fuzzer,avif_decoder_fuzzer,heic_decoder_fuzzer,colour_profile_fuzzer}

# patch_run_fuzzer: arguments separated by NUL bytes, then the recipes of src.elf, pic.bmp, font.bmp,
# font.dat and out.elf, each after a line "==".
run_seed() {
  local name=$1 src=$2 pic=$3 font=$4 dat=$5 dest=$6
  shift 6
  { printf '%s\0' "$@" | head -c -1; printf '\n==\n%b' "$src" "$pic" "$font" "$dat" "$dest"; } \
    >"$out/patch_run_fuzzer/$name"
}
run_seed all-options s s s s m /N /R /P 82,5A /I pic.bmp /F font.bmp src.elf out.elf
run_seed over-old-destination s m m m 'r\x01\x02' /n src.elf out.elf
run_seed same-file s m m m m /R src.elf src.elf
run_seed picture-top-down s 's,22:\x20\xfe\xff\xff' m m m /I pic.bmp /I pic.bmp src.elf out.elf
run_seed font-rle-picture s 's,30:\x01' 's,28:\x20' s m /F font.bmp /I pic.bmp src.elf out.elf
run_seed font-capital-name s m s s m /F FONT.BMP src.elf out.elf
run_seed missing-widths s m s m m /F font.bmp src.elf out.elf
run_seed short-source s572234 m m m m /P 12,3 src.elf out.elf
run_seed long-source s600000,0:ELF m m m m /P src.elf out.elf
run_seed not-dms 'r\x7fELF' m m m m /N src.elf out.elf
run_seed folder-destination s m m m d /N src.elf out.elf
run_seed help m m m m m '/?'
run_seed usage m m m m m src.elf out.elf

# bitmap_patch_fuzzer: whole files and their headers alone.
"$generator" --force "$out/sample" >/dev/null
"$font" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$out/sample/font.bmp" >/dev/null
"$converter" "$out/sample/picture.png" "$out/sample/picture.bmp" >/dev/null
cp "$out/sample/picture.bmp" "$out/sample/font.bmp" "$out/bitmap_patch_fuzzer/"
head -c 1078 "$out/sample/picture.bmp" >"$out/bitmap_patch_fuzzer/picture-header"
head -c 54 "$out/sample/font.bmp" >"$out/bitmap_patch_fuzzer/font-header"
rm -rf "$out/sample"

# option_value_fuzzer: "/P" values and font paths.
n=0
for value in 82,5A 8a\;5a 12,3 FF,00 '' 'C:\Fonts\Big.BMP' 'C:\Pics.bmp\font.bmp' 'C:\PICS.BMP\font.bmp' \
  'C:\Fonts\big.png' x.Bmp; do
  printf '%s' "$value" >"$out/option_value_fuzzer/value-$((n++))"
done

# position_entry_fuzzer: a separator byte, then events (see position_entry_fuzzer.cpp).
printf '\x00\x00\x01\x00\x02\x00\x0a\x00\x05' >"$out/position_entry_fuzzer/type-12.5"  # X: "12.5"
printf '\x01\x02\x03\x03\x00\x00\x04\x04\x14\x07' >"$out/position_entry_fuzzer/paste-up-pal"  # X "300", up, Y up, PAL
printf '\x00\x06\xff\x16\x00\x08\x11\x11\x13\x15' >"$out/position_entry_fuzzer/sliders-ntsc"

# font_fuzzer: real fonts from Debian's packages (scripts/install-deps.sh), TrueType and CFF outlines, hinted
# and not, cut down by pyftsubset to a few characters: a few KB each, which the fuzzer runs a hundred times as
# often as the whole fonts. The symbols have no ASCII character, which the converter refuses.
subset() {
  local font=$1 name=$2
  shift 2
  pyftsubset "$font" --output-file="$out/font_fuzzer/$name" "$@" 2>/dev/null
}
subset /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf mono-hinted.ttf --text='Ag1 é€'
subset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf sans.ttf --text='AVa1 é€' --no-hinting
subset /usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf mono-cff.otf --text='Ag1 é€'
subset /usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf symbols-cff.otf --text='αβ∑'
# And fonts made in code: among them a hostile one whose glyphs are 2000 em across.
"$fonts" "$out/font_fuzzer"

# picture_decode_fuzzer: small pictures of every kind korvel_picture reads; bmp_decoder_fuzzer those of every
# BMP layout, tga_decoder_fuzzer those of every TGA kind, jpeg_scans_fuzzer the JPEGs, progressive ones of every
# sampling among them.
decoded=$out/picture_decode_fuzzer
"$pictures" "$decoded"
cp "$decoded/"*.bmp "$out/bmp_decoder_fuzzer/"
cp "$decoded/"*.tga "$out/tga_decoder_fuzzer/"
cp "$decoded/"*.jpg "$out/jpeg_scans_fuzzer/"
# The kinds of Debian's encoders, from those PNGs: WebP lossy, lossless, with alpha and animated, with a profile
# (cwebp keeps the PNG's), AVIF and HEIC; the profiles of Ghostscript's (RGB, CMYK, grey, Lab) and CICP code
# points (primaries, transfer) for colour_profile_fuzzer.
cwebp -quiet -q 80 "$decoded/rgb.png" -o "$decoded/lossy.webp"
cwebp -quiet -lossless "$decoded/rgb.png" -o "$decoded/lossless.webp"
cwebp -quiet -q 80 "$decoded/grey-alpha.png" -o "$decoded/alpha.webp"
img2webp -q 80 "$decoded/rgb.png" "$decoded/grey-alpha.png" -o "$decoded/animated.webp" >/dev/null 2>&1
convert "$decoded/rgb.png" -profile /usr/share/color/icc/ghostscript/a98.icc "$decoded/a98.png"
cwebp -quiet -q 80 -metadata icc "$decoded/a98.png" -o "$decoded/a98.webp"
rm "$decoded/a98.png"
convert "$decoded/rgb.png" "$decoded/rgb.avif"
convert "$decoded/grey-alpha.png" "$decoded/alpha.avif"
heif-enc -q 50 "$decoded/rgb.png" -o "$decoded/rgb.heic" >/dev/null
# And a grid of two tiles as phones write theirs, beside the hostile grids of picture_seeds.
convert "$decoded/rgb.png" -scale '600x40!' "$out/wide.png"
"$(dirname "$0")/../scripts/heic-grid.py" "$out/wide.png" "$decoded/grid.heic" 50
rm "$out/wide.png"
cp "$decoded/"*.webp "$out/webp_decoder_fuzzer/"
cp "$decoded/"*.avif "$out/avif_decoder_fuzzer/"
cp "$decoded/"*.heic "$out/heic_decoder_fuzzer/"
cp /usr/share/color/icc/ghostscript/{a98,srgb,default_cmyk,sgray,lab,esrgb}.icc "$out/colour_profile_fuzzer/"
printf '\x0c\x0d' >"$out/colour_profile_fuzzer/display-p3"
printf '\x09\x10' >"$out/colour_profile_fuzzer/bt2020-pq"

# picture_screen_fuzzer and picture_conversion_fuzzer: an options byte, the width and height bytes, then the
# pixels (see the two harnesses); the screen's also a large size after the small one, whose reduction is
# checked, the conversion's the palette's entries. Four colours from the 16x12 BMPs' pixels, opaque and not;
# the compressed bytes of the other pictures as pictures of many colours: 64x32 on the screen, 17x17 and 17x16
# through a palette of 256 entries, dithered and not, and 8x8 through one of 16.
screen=$out/picture_screen_fuzzer conversion=$out/picture_conversion_fuzzer
{ printf '\x00\x0f\x0b\x17\x6f\x0f\x9f'; tail -c $((16 * 12 * 3)) "$decoded/rgb.bmp"; } >"$screen/cover"
{ printf '\xa5\x0f\x0b\x0f\x9f\x36\xaf'; tail -c $((16 * 12 * 4)) "$decoded/rgba.bmp"; } >"$screen/contain-alpha-turned"
{ printf '\x02\x3f\x1f\x75\x2f\x00\xc7'; cat "$decoded/"*.png "$decoded/"*.jpg; } >"$screen/stretch-many-colours"
{ printf '\x01\x0f\x0b\xff'; tail -c $((16 * 12 * 3)) "$decoded/rgb.bmp"; } >"$conversion/few-colours"
{ printf '\x01\x10\x10\xff'; cat "$decoded/"*.png "$decoded/"*.jpg; } >"$conversion/many-colours"
{ printf '\x00\x10\x0f\xff'; cat "$decoded/"*.png "$decoded/"*.jpg; } >"$conversion/many-colours-undithered"
{ printf '\x01\x07\x07\x0f'; cat "$decoded/"*.png "$decoded/"*.jpg; } >"$conversion/many-colours-small-palette"

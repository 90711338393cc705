#!/usr/bin/env bash
# The main job on the bundled sample: the tool takes every file of it, the picture that korvel_picture makes
# of the generator's PNG and the font that korvel_font draws from DejaVu Sans included, and acts on all five
# options.
#   sample_patch_run.sh KORVEL_SAMPLE KORVEL_FONT KORVEL_PICTURE KORVEL_TOOL
set -euo pipefail
generator=$1 font=$2 picture=$3 tool=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$generator" "$work" >/dev/null
"$font" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work/font.bmp" >/dev/null
"$picture" "$work/picture.png" "$work/picture.bmp" >/dev/null
status=0
output=$("$tool" /N /R /P 82,5A /I "$work/picture.bmp" /F "$work/font.bmp" \
  "$work/dms-explorer-standin.elf" "$work/patched.elf") || status=$?
expected=$(printf '\nKorvel 0.1  -  Patches unpacked DMS Explorer.\n\nPatching forced NTSC...\nPatching launch delay...\nPatching screen position...\nPatching image...\nPatching fonts...\n\n...Korvel done.\n')
if [ "$status" -ne 0 ] || [ "$output" != "$expected" ]; then
  printf 'status %s, output:\n%s\n' "$status" "$output"
  exit 1
fi
size=$(stat -c %s "$work/patched.elf")
[ "$size" -eq 572256 ] || { echo "patched file has $size bytes"; exit 1; }

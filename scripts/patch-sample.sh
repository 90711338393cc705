#!/usr/bin/env bash
# The bundled sample through the built programs, as the README shows it: writes the sample into FOLDER,
# turns its picture into the background with korvel_picture and draws its font from DejaVu Sans with
# korvel_font, patches it with all five options and previews the result, printing each command and the tool's
# console lines. scripts/sample.sh runs it after its build; the test of the README's pictures runs it too.
#   patch-sample.sh BIN FOLDER
set -euo pipefail
bin=$1
folder=$2

"$bin/korvel_sample" --force "$folder"
picture=("$bin/korvel_picture" "$folder/picture.png" "$folder/picture.bmp")
printf '\n$ %s\n' "${picture[*]}"
"${picture[@]}"
font=("$bin/korvel_font" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$folder/font.bmp")
printf '\n$ %s\n' "${font[*]}"
"${font[@]}"
patched=$folder/dms-explorer-patched.elf
command=("$bin/korvel_0.1" /N /R /P 82,5A /I "$folder/picture.bmp" /F "$folder/font.bmp"
  "$folder/dms-explorer-standin.elf" "$patched")
printf '\n$ %s\n' "${command[*]}"
"${command[@]}"

preview=("$bin/korvel_preview" "$patched" "$folder/preview")
printf '\n$ %s\n' "${preview[*]}"
"${preview[@]}"

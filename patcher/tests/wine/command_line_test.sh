#!/usr/bin/env bash
# korvel_0.1.exe under Wine, started from exact Windows command lines: quoted paths with blanks, an empty ""
# argument, option letters in both cases, and folders named outside the ANSI code page for every file the
# tool opens. Its output files must equal the native tool's on the same inputs, byte for byte.
# Needs KORVEL_WINDOWS_BIN and KORVEL_NATIVE_BIN, and a Wine session in the environment.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

blanks="$work/with blanks" cyrillic="$work/Образцы" japanese="$work/サンプル"
for folder in "$blanks" "$cyrillic" "$japanese"; do
  "$KORVEL_NATIVE_BIN/korvel_sample" "$folder" >/dev/null
  "$KORVEL_NATIVE_BIN/korvel_picture" "$folder/picture.png" "$folder/picture.bmp" >/dev/null
  "$KORVEL_NATIVE_BIN/korvel_font" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$folder/font.bmp" >/dev/null
done
cp "$KORVEL_WINDOWS_BIN/korvel_0.1.exe" "$blanks/"  # the program's own path has a blank too
cp "$japanese/font.bmp" "$japanese/без ширин.bmp"   # a font without its width file
cp "$japanese/dms-explorer-standin.elf" "$japanese/out.elf"  # a destination to be replaced

elf=dms-explorer-standin.elf
all_options=(/N /R /P 82,5A /I "$blanks/picture.bmp" /F "$blanks/font.bmp")
"$KORVEL_NATIVE_BIN/korvel_0.1" "${all_options[@]}" "$blanks/$elf" "$work/expected-all.elf" >/dev/null
"$KORVEL_NATIVE_BIN/korvel_0.1" /I "$blanks/picture.bmp" /N "$blanks/$elf" "$work/expected-picture-ntsc.elf" >/dev/null

source "$KORVEL_SOURCE_DIR/tests/wine/windows-programs.sh"
tool="\"$(win "$blanks/korvel_0.1.exe")\""
banner=$'\nKorvel 0.1  -  Patches unpacked DMS Explorer.\n\n'
all_lines=$'Patching forced NTSC...\nPatching launch delay...\nPatching screen position...\nPatching image...\nPatching fonts...\n'
done_line=$'\n...Korvel done.\n'

failures=0
# check NAME ARGUMENTS STATUS OUTPUT DESTINATION EXPECTED_FILE
#   Runs the tool with the command line "TOOL ARGUMENTS" and compares its exit status (as the host sees it:
#   -1 is 255), its standard output (line ends as line feeds) and DESTINATION with EXPECTED_FILE, or, when
#   that is empty, checks that DESTINATION was not created.
check() {
  local name=$1 arguments=$2 status=$3 output=$4 destination=$5 expected=$6 actual=0
  printf '%s' "$tool $arguments" | wine "$KORVEL_WINDOWS_BIN/run_command_line.exe" >"$work/stdout" || actual=$?
  tr -d '\r' <"$work/stdout" >"$work/lines"
  local problems=()
  [ "$actual" = "$status" ] || problems+=("exit status $actual, expected $status")
  printf '%s' "$output" >"$work/expected-lines"
  cmp -s "$work/expected-lines" "$work/lines" ||
    problems+=("output differs (< expected, > actual):"$'\n'"$(diff "$work/expected-lines" "$work/lines" || true)")
  if [ -n "$expected" ]; then
    cmp -s "$expected" "$destination" || problems+=("$destination differs from $expected")
  elif [ -e "$destination" ]; then
    problems+=("$destination was written")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: $tool $arguments"
    printf '  %s\n' "${problems[@]}"
    failures=$((failures + 1))
  fi
}

q() { printf '"%s"' "$(win "$1")"; }  # a quoted Windows path

check "quoted paths with blanks, option letters in both cases" \
  "/n /R /p 82,5a /I $(q "$blanks/picture.bmp") /f $(q "$blanks/font.bmp") $(q "$blanks/$elf") $(q "$blanks/out.elf")" \
  0 "$banner$all_lines$done_line" "$blanks/out.elf" "$work/expected-all.elf"

check "every file in a Cyrillic or a Japanese folder, replacing the destination" \
  "/N /R /P 82,5A /I $(q "$cyrillic/picture.bmp") /F $(q "$japanese/font.bmp") $(q "$cyrillic/$elf") $(q "$japanese/out.elf")" \
  0 "$banner$all_lines$done_line" "$japanese/out.elf" "$work/expected-all.elf"

# The Windows tool examines every argument as an option, a picture's path too: one that begins with "/N"
# (here a folder that Windows passes over with "..", on the current drive) forces NTSC as well.
check "a picture path that is also an option" \
  "/I \"/N/..$blanks/picture.bmp\" $(q "$blanks/$elf") $(q "$cyrillic/out.elf")" \
  0 "${banner}Patching image..."$'\n'"Patching forced NTSC..."$'\n'"$done_line" "$cyrillic/out.elf" \
  "$work/expected-picture-ntsc.elf"

check "an empty source path" \
  "/N \"\" $(q "$blanks/empty-source.elf")" \
  255 "${banner}ERROR: Couldn't open file !"$'\n' "$blanks/empty-source.elf" ""

check "an empty picture path" \
  "/I \"\" $(q "$blanks/$elf") $(q "$blanks/empty-picture.elf")" \
  255 "${banner}ERROR: Couldn't open file !"$'\n' "$blanks/empty-picture.elf" ""

check "a missing source named in a Cyrillic folder" \
  "/N $(q "$cyrillic/нет.elf") $(q "$japanese/missing-source.elf")" \
  255 "${banner}ERROR: Couldn't open file $(win "$cyrillic/нет.elf")!"$'\n' "$japanese/missing-source.elf" ""

check "a missing width file derived in a Japanese folder" \
  "/F $(q "$japanese/без ширин.bmp") $(q "$cyrillic/$elf") $(q "$cyrillic/missing-widths.elf")" \
  255 "${banner}ERROR: Couldn't open file $(win "$japanese/без ширин.dat")!"$'\n' "$cyrillic/missing-widths.elf" ""

# The save goes through a temporary file beside the destination: none may be left behind.
leftovers=$(find "$work" -mindepth 2 -type f ! -name '*.bmp' ! -name '*.png' ! -name '*.dat' ! -name '*.exe' \
  ! -name dms-explorer-standin.elf ! -name out.elf)
[ -z "$leftovers" ] || { printf 'FAIL files left behind:\n%s\n' "$leftovers"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }

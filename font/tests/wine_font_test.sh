#!/usr/bin/env bash
# korvel_font.exe under Wine, with the font copied into a folder named outside the ANSI code page: it must
# write the same font picture and widths as the native program, byte for byte, and refuse what the native one
# refuses. Needs KORVEL_WINDOWS_BIN and KORVEL_NATIVE_BIN, and a Wine session in the environment.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fonts="$work/Шрифты フォント"
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf "$fonts/DejaVu Курсив.ttf"
"$KORVEL_NATIVE_BIN/korvel_font" "$fonts/DejaVu Курсив.ttf" "$work/native.bmp" >/dev/null

source "$KORVEL_SOURCE_DIR/tests/wine/windows-programs.sh"
font() { run_windows korvel_font.exe "$@"; }

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

out="$fonts/Schrift ä€ 字体.bmp"
font "$fonts/DejaVu Курсив.ttf" "$out"
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/stderr")"
cmp -s "$work/native.bmp" "$out" || fail "the font picture differs from the native one"
cmp -s "$work/native.dat" "${out%.bmp}.dat" || fail "the widths differ from the native ones"

font "$fonts/missing.ttf" "$work/refused.bmp"
[ "$status" = 2 ] || fail "exit status $status for a missing font, expected 2"
grep -q "^korvel_font: cannot read .*missing.ttf: ." "$work/stderr" || fail "no refusal naming the missing font and why"
[ ! -e "$work/refused.bmp" ] && [ ! -e "$work/refused.dat" ] || fail "a file was written for a missing font"

[ "$failures" -eq 0 ] || { echo "$failures problem(s)"; exit 1; }
echo "ok   korvel_font.exe writes what the native program writes"

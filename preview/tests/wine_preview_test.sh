#!/usr/bin/env bash
# korvel_preview.exe under Wine, with the ELF, the tool's inputs and the folders named outside the ANSI code
# page: it must report what the native preview reports and write the same files, byte for byte, and refuse what
# the native one refuses. Needs KORVEL_WINDOWS_BIN and KORVEL_NATIVE_BIN, and a Wine session in the environment.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

samples="$work/Образцы"
"$KORVEL_NATIVE_BIN/korvel_sample" "$samples" >/dev/null
"$KORVEL_NATIVE_BIN/korvel_picture" "$samples/picture.png" "$samples/picture.bmp" >/dev/null
"$KORVEL_NATIVE_BIN/korvel_font" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$samples/font.bmp" >/dev/null
elf="$samples/patched サンプル.elf"
"$KORVEL_NATIVE_BIN/korvel_0.1" /N /R /P 82,5A /I "$samples/picture.bmp" /F "$samples/font.bmp" \
  "$samples/dms-explorer-standin.elf" "$elf" >/dev/null
"$KORVEL_NATIVE_BIN/korvel_preview" "$elf" "$work/native" | grep -v '^Wrote ' >"$work/native-report"

source "$KORVEL_SOURCE_DIR/tests/wine/windows-programs.sh"
preview() {
  run_windows korvel_preview.exe "$@"
  tr -d '\r' <"$work/stdout" >"$work/report"
}

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

out="$samples/Vorschau ä€ 預覽"
preview "$elf" "$out"
[ "$status" = 0 ] || fail "exit status $status for $elf: $(cat "$work/stderr")"
grep -v '^Wrote ' "$work/report" | cmp -s - "$work/native-report" ||
  fail "the report differs from the native one: $(diff "$work/native-report" "$work/report" || true)"
for name in background.png font.png font-widths.txt screen.png; do
  cmp -s "$work/native/$name" "$out/$name" || fail "$name differs from the native one"
done

# Before patching, from the files the ELF was patched with: the same screen, the width file found beside the font.
preview --background "$samples/picture.bmp" --font "$samples/font.bmp" "$samples/Экран"
[ "$status" = 0 ] || fail "exit status $status for the view before patching: $(cat "$work/stderr")"
cmp -s "$work/native/screen.png" "$samples/Экран/screen.png" ||
  fail "the view before patching differs from the patched ELF's"

preview "$samples/missing.elf" "$work/refused"
[ "$status" = 2 ] || fail "exit status $status for a missing ELF, expected 2"
grep -q "^korvel_preview: cannot read .*missing.elf: ." "$work/stderr" || fail "no refusal naming the missing ELF and why"
[ ! -e "$work/refused" ] || fail "a folder was made for a missing ELF"

[ "$failures" -eq 0 ] || { echo "$failures problem(s)"; exit 1; }
echo "ok   korvel_preview.exe reports and writes as the native program does"

#!/usr/bin/env bash
# korvel_0.1.exe's save under Wine against every way a Windows destination can refuse it, and the long paths
# and busy moments it must get through. Each case starts from a fresh folder holding the source and an old
# destination; a refused save must leave that folder byte for byte as it was, and no case may leave a
# temporary file. Needs KORVEL_WINDOWS_BIN and KORVEL_NATIVE_BIN, and a Wine session in the environment.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$KORVEL_NATIVE_BIN/korvel_sample" "$work/sample" >/dev/null
"$KORVEL_NATIVE_BIN/korvel_0.1" /N "$work/sample/dms-explorer-standin.elf" "$work/expected.elf" >/dev/null
folder=$work/case
# Two folder levels that take the destination's full path past the 260 characters of MAX_PATH.
deep=$(printf 'deep%.0s' {1..30})/$(printf 'deeper%.0s' {1..25})

source "$KORVEL_SOURCE_DIR/tests/wine/windows-programs.sh"
tool="\"$(win "$KORVEL_WINDOWS_BIN/korvel_0.1.exe")\" /N \"$(win "$folder/in.elf")\""
banner=$'\nKorvel 0.1  -  Patches unpacked DMS Explorer.\n\nPatching forced NTSC...\n'
done_line=$'\n...Korvel done.'
open_error() { printf "ERROR: Couldn't open file %s!" "$1"; }
write_error() { printf "ERROR: Couldn't write file %s!" "$1"; }

# Every entry of the folder with its kind, and every file's bytes; the file named by $1 left out.
snapshot() {
  local skip=()
  [ -z "$1" ] || skip=(! -path "./$1")
  (cd "$folder" && find . "${skip[@]}" -printf '%y %p\n' | sort && find . -type f "${skip[@]}" -exec sha256sum {} + | sort)
}

failures=0
# check NAME SETUP DESTINATION STATUS LINE WRITTEN [HOLD_FILE SHARING UNTIL]
#   SETUP runs in the fresh folder. DESTINATION is the argument as the command line gives it; LINE is the
#   line that follows the banner and the forced NTSC line. WRITTEN is empty for a refused save (the folder must be as
#   it was) or the file that must then hold the patched ELF (nothing else may change). The last three hold a
#   file open from another process while the tool runs (run_command_line.exe's hold).
check() {
  local name=$1 setup=$2 destination=$3 status=$4 line=$5 written=$6 actual=0
  shift 6
  rm -rf "$folder" && mkdir -p "$folder/$deep"
  cp "$work/sample/dms-explorer-standin.elf" "$folder/in.elf"
  printf 'old destination' >"$folder/out.elf"
  printf 'old destination' >"$folder/$deep/out.elf"
  (cd "$folder" && eval "$setup")
  local before
  before=$(snapshot "$written")
  printf '%s' "$tool $destination" | wine "$KORVEL_WINDOWS_BIN/run_command_line.exe" "$@" >"$work/stdout" || actual=$?
  local problems=()
  [ "$actual" = "$status" ] || problems+=("exit status $actual, expected $status")
  tr -d '\r' <"$work/stdout" >"$work/lines"
  printf '%s\n' "$banner$line" >"$work/expected-lines"
  cmp -s "$work/expected-lines" "$work/lines" ||
    problems+=("output differs (< expected, > actual):"$'\n'"$(diff "$work/expected-lines" "$work/lines" || true)")
  [ "$(snapshot "$written")" = "$before" ] ||
    problems+=("the folder changed:"$'\n'"$(diff <(echo "$before") <(snapshot "$written") || true)")
  [ -z "$written" ] || cmp -s "$work/expected.elf" "$folder/$written" || problems+=("$written is not the patched ELF")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: $tool $destination $*"
    printf '  %s\n' "${problems[@]}"
    failures=$((failures + 1))
  fi
}

out=$(win "$folder/out.elf")
check "a destination with the read-only attribute" "wine cmd /c attrib +r out.elf" \
  "\"$out\"" 255 "$(open_error "$out")" ""
check "a destination held open by another process without sharing" "" \
  "\"$out\"" 255 "$(open_error "$out")" "" hold "$out" none exit
check "a destination that another process keeps from being replaced: retried, then the write error" "" \
  "\"$out\"" 255 "$(write_error "$out")" "" hold "$out" no-delete exit
check "a destination that another process lets go of while the rename is retried" "" \
  "\"$out\"" 0 "$done_line" out.elf hold "$out" no-delete temporary
check "a folder as the destination" "mkdir folder.elf" \
  "\"$(win "$folder/folder.elf")\"" 255 "$(open_error "$(win "$folder/folder.elf")")" ""
check "NUL as the destination" "" NUL 0 "$done_line" ""
check "a destination in a missing folder" "" \
  "\"$(win "$folder/missing/out.elf")\"" 255 "$(open_error "$(win "$folder/missing/out.elf")")" ""
check "an empty destination" "" '""' 255 "$(open_error "")" ""
check "a new destination past MAX_PATH" "" \
  "\"$(win "$folder/$deep/new.elf")\"" 0 "$done_line" "$deep/new.elf"
check "replacing a destination past MAX_PATH" "" \
  "\"$(win "$folder/$deep/out.elf")\"" 0 "$done_line" "$deep/out.elf"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }

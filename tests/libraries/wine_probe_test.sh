#!/usr/bin/env bash
# libraries_probe.exe under Wine must print what the native probe prints: the Windows libraries are built from
# the same Debian sources, so they encode, decode and render the same bytes.
# Usage: wine_probe_test.sh NATIVE_PROBE FONTFILE (with KORVEL_WINDOWS_BIN and a Wine session in the environment)
set -euo pipefail
native=$1 font=$2
expected=$("$native" "$font")
actual=$(wine "$KORVEL_WINDOWS_BIN/libraries_probe.exe" "Z:${font//\//\\}" | tr -d '\r')
if [ "$actual" != "$expected" ]; then
  printf 'FAIL the Windows probe differs from the native one\n%s\n' "$(diff <(echo "$expected") <(echo "$actual"))"
  exit 1
fi
printf 'ok   libraries_probe.exe prints what the native probe prints:\n%s\n' "$actual"

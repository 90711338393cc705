#!/usr/bin/env bash
# libraries_probe.exe under Wine must print what the native probe prints: the Windows libraries are built from
# the same Debian sources, so they encode, decode and render the same bytes.
# Usage: wine_probe_test.sh NATIVE_PROBE FONTFILE (with KORVEL_WINDOWS_BIN, KORVEL_NATIVE_BIN and a Wine session
# in the environment)
set -euo pipefail
native=$1 font=$2
source "$(dirname "$0")/probe_pictures.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe_pictures "$work"
windows() { printf 'Z:%s' "${1//\//\\}"; }
expected=$("$native" "$font" "$work/probe.heic" "$work/probe.avif")
actual=$(wine "$KORVEL_WINDOWS_BIN/libraries_probe.exe" "$(windows "$font")" "$(windows "$work/probe.heic")" \
  "$(windows "$work/probe.avif")" | tr -d '\r')
if [ "$actual" != "$expected" ]; then
  printf 'FAIL the Windows probe differs from the native one\n%s\n' "$(diff <(echo "$expected") <(echo "$actual"))"
  exit 1
fi
printf 'ok   libraries_probe.exe prints what the native probe prints:\n%s\n' "$actual"

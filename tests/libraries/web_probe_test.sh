#!/usr/bin/env bash
# The probe built by Emscripten, run by node, must print what the native probe prints: the page's libraries are
# built from the same Debian sources, so they encode, decode and render the same bytes.
# Usage: web_probe_test.sh NATIVE_PROBE FONTFILE (with KORVEL_WEB_PROBE and KORVEL_NATIVE_BIN in the environment)
set -euo pipefail
native=$1 font=$2
source "$(dirname "$0")/probe_pictures.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe_pictures "$work"
expected=$("$native" "$font" "$work/probe.heic" "$work/probe.avif")
# Emscripten 3.1.6's loader would take node's fetch (node 18 and later) to read the .wasm file, and fail.
actual=$(node --no-experimental-fetch "$KORVEL_WEB_PROBE" "$font" "$work/probe.heic" "$work/probe.avif")
if [ "$actual" != "$expected" ]; then
  printf 'FAIL the WebAssembly probe differs from the native one\n%s\n' "$(diff <(echo "$expected") <(echo "$actual"))"
  exit 1
fi
printf 'ok   the WebAssembly probe prints what the native probe prints:\n%s\n' "$actual"

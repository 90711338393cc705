#!/usr/bin/env bash
# Takes the README's pictures of the window, docs/quenbar-english.png, -italian.png, -report.png and
# -preview.png: Quenbar.exe under Wine in a virtual X display, driven by the end-to-end driver's screenshots
# scenario. The preview shows the bundled sample's picture, drawn by the native korvel_sample. Then the web
# page's, docs/web-desktop.png and docs/web-phone.png, in Chromium, from the site beside the cross build.
#   scripts/screenshots.sh [WINDOWS_BUILD [NATIVE_BIN]]   the cross build to take the programs from; by default
#                                            build/windows, which scripts/test.sh makes; the native programs'
#                                            folder, by default the bin folder beside the cross build
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
windows_build=$(realpath "${1:-build/windows}")
native_bin=$(realpath "${2:-$windows_build/../bin}")
driver=$windows_build/e2e/quenbar_e2e.exe
if [ ! -f "$driver" ] || [ ! -f "$windows_build/bin/Quenbar.exe" ]; then
  echo "screenshots: no Quenbar.exe and $driver; run scripts/test.sh (or build the Windows programs) first" >&2
  exit 1
fi
if [ ! -x "$native_bin/korvel_sample" ]; then
  echo "screenshots: no $native_bin/korvel_sample; run scripts/test.sh (or build the native programs) first" >&2
  exit 1
fi

session=$(mktemp -d "${TMPDIR:-/tmp}/korvel-screenshots.XXXXXX")
trap '"$root/tests/wine/wine-session.sh" stop "$session/state" || true; rm -rf "$session"' EXIT
tests/wine/wine-session.sh start "$session/state"
"$native_bin/korvel_sample" "$session/sample" >/dev/null
cd docs
KORVEL_WINDOWS_BIN=$windows_build/bin KORVEL_SAMPLE_FOLDER="Z:${session//\//\\}\\sample" \
  "$root/tests/wine/wine-session.sh" run "$session/state" wine "$driver" screenshots

cd "$root"
KORVEL_WEB_SITE=$(realpath "$windows_build/../web/site") KORVEL_NATIVE_BIN=$native_bin node web/tests/screenshots.mjs docs

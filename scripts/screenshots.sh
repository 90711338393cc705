#!/usr/bin/env bash
# Takes the README's pictures of the window, docs/quenbar-english.png, -italian.png and -report.png: Quenbar.exe
# under Wine in a virtual X display, driven by the end-to-end driver's screenshots scenario.
#   scripts/screenshots.sh [WINDOWS_BUILD]   the cross build to take the programs from; by default
#                                            build/windows, which scripts/test.sh makes
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
windows_build=$(realpath "${1:-build/windows}")
driver=$windows_build/e2e/quenbar_e2e.exe
if [ ! -f "$driver" ] || [ ! -f "$windows_build/bin/Quenbar.exe" ]; then
  echo "screenshots: no Quenbar.exe and $driver; run scripts/test.sh (or build the Windows programs) first" >&2
  exit 1
fi

session=$(mktemp -d "${TMPDIR:-/tmp}/korvel-screenshots.XXXXXX")
trap '"$root/tests/wine/wine-session.sh" stop "$session/state" || true; rm -rf "$session"' EXIT
tests/wine/wine-session.sh start "$session/state"
cd docs
KORVEL_WINDOWS_BIN=$windows_build/bin "$root/tests/wine/wine-session.sh" run "$session/state" wine "$driver" screenshots

#!/usr/bin/env bash
# Builds the web page into build-web/site/ and serves it on http://127.0.0.1:8000 (this machine only).
#   scripts/web.sh [--port N]   build, then serve on port N until Ctrl+C
#   scripts/web.sh --build      only build; build-web/site/ is a static site that any web server can serve,
#                               build-web/korvel-web-VERSION.zip the same folder zipped, and build-web/korvel.html
#                               the page in one file that works opened from the disk
set -euo pipefail
cd "$(dirname "$0")/.."
port=8000 serve=yes
while [ $# -gt 0 ]; do
  case $1 in
  --build) serve=no ;;
  --port) port=${2:?--port needs a number}; shift ;;
  --port=*) port=${1#--port=} ;;
  *) echo "Usage: scripts/web.sh [--build] [--port N]" >&2; exit 1 ;;
  esac
  shift
done
scripts/install-deps.sh web
cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten-wasm32.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j "$(nproc)" --target site
echo "The page is in build-web/site/ (zipped: $(ls build-web/korvel-web-*.zip)), in one file build-web/korvel.html"
[ "$serve" = no ] || exec node web/serve.mjs build-web/site "$port"

#!/usr/bin/env bash
# Measures the web page in Debian's headless Chromium beside the native programs, and prints a Markdown table
# of the figures against their goals (web/tests/benchmark.mjs measures):
#   benchmark-web.sh [RUNS] [TOGGLES]   RUNS fresh loads and drops of each photograph (5), TOGGLES redraws of each
#                                       tick (20)
# the bytes of the first load, gzipped and not; the time from navigation to ready; a 6000x3375 baseline and a
# 4000x4000 progressive JPEG, made as scripts/benchmark-picture.sh makes them, from their drop to the view drawn
# against korvel_picture's wall time on the same file, taking turns; the redraw after a tick with nothing to
# convert. Builds the page (scripts/web.sh --build) and the native programs it compares with, unless
# KORVEL_WEB_SITE and KORVEL_NATIVE_BIN name builds to use (the latter must hold korvel_picture and korvel_bench).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
toggles=${2:-20}

scripts/install-deps.sh benchmark
if ! [ -x /usr/bin/chromium ] || ! [ -d web/tests/node_modules/puppeteer-core ]; then
  echo "The page is measured in /usr/bin/chromium through puppeteer-core: run scripts/install-deps.sh first." >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "${KORVEL_WEB_SITE:-}" ]; then
  scripts/web.sh --build >"$work/web.log" 2>&1 || { cat "$work/web.log"; exit 1; }
  KORVEL_WEB_SITE=$PWD/build-web/site
fi
if [ -z "${KORVEL_NATIVE_BIN:-}" ]; then
  # The picture benchmark's build: the same options, so that either script reuses what the other built.
  build="build-bench-picture"
  if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_WINDOWS=OFF -DKORVEL_WEB=OFF \
    -DKORVEL_FRONTEND=OFF -DKORVEL_PREVIEW=OFF -DKORVEL_FONT=OFF &&
    cmake --build "$build" -j 2 --target korvel_picture korvel_bench; } >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    exit 1
  fi
  KORVEL_NATIVE_BIN=$PWD/$build/bin
fi
export KORVEL_WEB_SITE KORVEL_NATIVE_BIN

# As a camera writes it (baseline, quality 92, about 6000x3400) and a progressive one of about 4000x4000.
elephants=/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg
convert "$elephants" -resize '6000x3375!' -quality 92 -interlace none "$work/baseline-6000x3375.jpg"
convert "$elephants" -resize '4000x4000^' -gravity center -extent 4000x4000 -quality 92 -interlace JPEG \
  "$work/progressive-4000x4000.jpg"

echo "$(uname -m), $(nproc) cores, $(grep -m 1 'model name' /proc/cpuinfo | cut -d : -f 2- | sed 's/^ *//'), load" \
  "average $(cut -d ' ' -f 1-3 /proc/loadavg) before the runs; checkout at commit $(git rev-parse --short HEAD)."
echo
node web/tests/benchmark.mjs "$runs" "$toggles" "$work/baseline-6000x3375.jpg" "$work/progressive-4000x4000.jpg"
echo
echo "Load average after the runs: $(cut -d ' ' -f 1-3 /proc/loadavg)."

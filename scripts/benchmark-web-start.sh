#!/usr/bin/env bash
# Measures how the web page starts, in Debian's headless Chromium, and prints a Markdown table of the figures
# against their goals (web/benchmark/start.mjs measures):
#   benchmark-web-start.sh [RUNS]   RUNS first visits on each slow network and offline starts (5)
# the first visit on Lighthouse's slow 4G and on DevTools' Fast 3G with the CPU slowed 4x (to the page's words,
# to ready), what it transfers, a second start through the service worker with the network cut, the size of
# korvel.html, and Lighthouse's mobile run with its four scores. Lighthouse comes from npm, as
# web/benchmark/package-lock.json pins it, into web/benchmark/node_modules/. Builds the page
# (scripts/web.sh --build) unless KORVEL_WEB_SITE and KORVEL_WEB_ONE_FILE name a build to use.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}

if ! [ -x /usr/bin/chromium ] || ! [ -d web/tests/node_modules/puppeteer-core ]; then
  echo "The page is measured in /usr/bin/chromium through puppeteer-core: run scripts/install-deps.sh first." >&2
  exit 1
fi
if ! cmp -s web/benchmark/package-lock.json web/benchmark/node_modules/.package-lock.json.installed; then
  npm ci --prefix web/benchmark --no-audit --no-fund --loglevel=error
  cp web/benchmark/package-lock.json web/benchmark/node_modules/.package-lock.json.installed
fi
if [ -z "${KORVEL_WEB_SITE:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  scripts/web.sh --build >"$work/web.log" 2>&1 || { cat "$work/web.log"; exit 1; }
  KORVEL_WEB_SITE=$PWD/build-web/site
  KORVEL_WEB_ONE_FILE=$PWD/build-web/korvel.html
fi
export KORVEL_WEB_SITE KORVEL_WEB_ONE_FILE

echo "$(uname -m), $(nproc) cores, $(grep -m 1 'model name' /proc/cpuinfo | cut -d : -f 2- | sed 's/^ *//'), load" \
  "average $(cut -d ' ' -f 1-3 /proc/loadavg) before the runs; checkout at commit $(git rev-parse --short HEAD);" \
  "$(/usr/bin/chromium --version 2>/dev/null)."
echo
node web/benchmark/start.mjs "$runs"
echo
echo "Load average after the runs: $(cut -d ' ' -f 1-3 /proc/loadavg)."

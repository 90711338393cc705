#!/usr/bin/env bash
# The native probe on the sample's picture as HEIC and AVIF: every library links and works.
# Usage: probe_test.sh PROBE FONTFILE (with KORVEL_NATIVE_BIN in the environment)
set -euo pipefail
probe=$1 font=$2
source "$(dirname "$0")/probe_pictures.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe_pictures "$work"
"$probe" "$font" "$work/probe.heic" "$work/probe.avif"

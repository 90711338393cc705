#!/usr/bin/env bash
# Times the tool against cp of the same ELF and prints a Markdown table of medians, ratios and peak memory.
#   benchmark.sh [RUNS]     RUNS per command, 200 unless given
# Builds and writes the sample through scripts/sample.sh first; the runs themselves write to a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scripts/sample.sh >"$work/sample.log" 2>&1 || { cat "$work/sample.log"; exit 1; }
cmake --build build-sample -j 2 --target korvel_bench >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
bin=build-sample/bin sample=out/sample
elf=$sample/dms-explorer-standin.elf
all_options=(/N /R /P 82,5A /I "$sample/picture.bmp" /F "$sample/font.bmp")

# The timing wrapper takes turns between the three commands and prints "median_us peak_kib" for each.
results=$("$bin/korvel_bench" "$runs" -- cp "$elf" "$work/copy.elf" \
  -- "$bin/korvel_0.1" '/?' "$elf" "$work/none.elf" \
  -- "$bin/korvel_0.1" "${all_options[@]}" "$elf" "$work/all.elf")
{ read -r cp_us cp_kib; read -r none_us none_kib; read -r all_us all_kib; } <<<"$results"

echo "$runs runs each, taking turns, ELF of $(stat -c %s "$elf") bytes, $(uname -m), $(nproc) cores."
echo
echo "| Command | Median | Ratio to cp | Peak memory |"
echo "|---|---:|---:|---:|"
row() {
  awk -v name="$1" -v us="$2" -v kib="$3" -v cp="$cp_us" \
    'BEGIN { printf "| %s | %.3f ms | %.2fx | %.1f MiB |\n", name, us / 1000, us / cp, kib / 1024 }'
}
row '`cp` of the ELF' "$cp_us" "$cp_kib"
row 'korvel_0.1 `/?` (no option acts)' "$none_us" "$none_kib"
row 'korvel_0.1 `/N /R /P 82,5A /I /F`' "$all_us" "$all_kib"

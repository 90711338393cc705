#!/usr/bin/env bash
# Times the tool against cp of the same ELF and the floor program, and prints a Markdown table of medians,
# ratios and peak memory.
#   benchmark.sh [RUNS]     RUNS per command, 200 unless given
# Builds and writes the sample through scripts/sample.sh first; the runs themselves write to a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scripts/sample.sh >"$work/sample.log" 2>&1 || { cat "$work/sample.log"; exit 1; }
cmake --build build-sample -j 2 --target korvel_bench korvel_floor korvel_no_disk_sync korvel_0.1_dynamic >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
bin=build-sample/bin sample=out/sample
elf=$sample/dms-explorer-standin.elf
all_options=(/N /R /P 82,5A /I "$sample/picture.bmp" /F "$sample/font.bmp")

# The timing wrapper takes turns between the commands and prints "wall_us cpu_us peak_kib" (medians) for each.
# The first four write a new file every run; the last three replace their own last output, which makes the
# tool wait for the disk. The last two differ only in the preloaded library that takes those waits out; a
# preload needs the tool linked against the shared C library, so these two run that build of it.
results=$("$bin/korvel_bench" "$runs" -- --new "$work/copy.elf" cp "$elf" "$work/copy.elf" \
  -- --new "$work/floor.elf" "$bin/korvel_floor" "$elf" "$sample/picture.bmp" "$sample/font.bmp" "$sample/font.dat" \
  "$work/floor.elf" \
  -- --new "$work/none.elf" "$bin/korvel_0.1" '/?' "$elf" "$work/none.elf" \
  -- --new "$work/all.elf" "$bin/korvel_0.1" "${all_options[@]}" "$elf" "$work/all.elf" \
  -- "$bin/korvel_0.1" "${all_options[@]}" "$elf" "$work/replaced-static.elf" \
  -- "$bin/korvel_0.1_dynamic" "${all_options[@]}" "$elf" "$work/replaced.elf" \
  -- --env LD_PRELOAD="$PWD/$bin/libkorvel_no_disk_sync.so" "$bin/korvel_0.1_dynamic" "${all_options[@]}" "$elf" "$work/replaced-nosync.elf")
names=('`cp` of the ELF'
  'the floor: read the ELF, picture, font and widths, write the ELF'
  'korvel_0.1 `/?` (no option acts)'
  'korvel_0.1 `/N /R /P 82,5A /I /F`'
  'the same, replacing its last output (waits for the disk)'
  'the same, replacing, linked against the shared C library'
  'the same, replacing, shared C library, without the waits (fsync preloaded away)')

echo "$runs runs each, taking turns, ELF of $(stat -c %s "$elf") bytes, $(uname -m), $(nproc) cores," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
echo
echo "| Command | Median wall time | Ratio to the floor | Ratio to cp | Median CPU time | Peak memory |"
echo "|---|---:|---:|---:|---:|---:|"
# The first line is cp's, the second the floor's: the ratios are to those.
awk -v names="$(printf '%s\n' "${names[@]}")" '
  BEGIN { split(names, name, "\n") }
  { wall[NR] = $1; cpu[NR] = $2; kib[NR] = $3 }
  END {
    for (i = 1; i <= NR; ++i)
      printf "| %s | %.3f ms | %.2fx | %.2fx | %.3f ms | %.1f MiB |\n", name[i], wall[i] / 1000, wall[i] / wall[2],
        wall[i] / wall[1], cpu[i] / 1000, kib[i] / 1024
  }
' <<<"$results"

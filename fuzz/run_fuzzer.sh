#!/usr/bin/env bash
# Runs one harness for a bounded time on its seeds and prints how many inputs it executed.
#   run_fuzzer.sh HARNESS SEEDS WORK SECONDS [LIBFUZZER FLAGS...]
# New inputs go to WORK/corpus, and an input that fails is kept as WORK/crash-* for its regression case.
# A dictionary named after the harness, beside this script, is used when there is one.
set -euo pipefail
harness=$1 seeds=$2 work=$3 seconds=$4
shift 4
dictionary=$(dirname "$0")/$(basename "$harness").dict
[ -f "$dictionary" ] && set -- -dict="$dictionary" "$@"
mkdir -p "$work/corpus"
log=$work/log
status=0
# Inputs that take longer than the others get less of the fuzzer's time: a harness whose input picks how much
# work it does (the palette's entries, a picture's size) otherwise spends most of a long run on its slowest.
"$harness" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -entropic_scale_per_exec_time=1 -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds" >"$log" 2>&1 || status=$?
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
echo "$(basename "$harness"): ${executions:-?} executions in ${seconds}s, corpus of $(ls "$work/corpus" | wc -l) inputs"
# A harness that read no seed or ran nothing has tested nothing, whatever its status says.
if [ "$status" -eq 0 ] && ! [ "${executions:-0}" -gt 0 ]; then
  echo "$(basename "$harness") ran no input"
  status=1
fi
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log"
  exit "$status"
fi

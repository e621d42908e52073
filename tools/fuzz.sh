#!/usr/bin/env bash
# Runs every fuzz target for a while and prints its executions and coverage.
#   tools/fuzz.sh [SECONDS_EACH]      (default 60; FUZZ_TARGETS to choose)
# New inputs go to build/fuzz/fuzz-corpus*; the committed seeds are read only.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
targets=${FUZZ_TARGETS:-$(ls build/fuzz/tests/*_fuzzer | xargs -n1 basename | sed 's/_fuzzer$//')}
printf '%-18s %12s %10s %8s\n' target executions coverage corpus
for target in $targets; do
    corpus=build/fuzz/fuzz-corpus-$target
    [ "$target" = document_reader ] && corpus=build/fuzz/fuzz-corpus
    mkdir -p "$corpus"
    seeds=tests/fuzz/corpus/$target
    log=build/fuzz/$target.log
    build/fuzz/tests/${target}_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1 || { tail -20 "$log"; exit 1; }
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
    files=$(ls "$corpus" | wc -l)
    printf '%-18s %12s %10s %8s\n' "$target" "$runs" "$cov" "$files"
done

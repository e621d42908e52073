#!/usr/bin/env bash
# The long run of the document reader's fuzz target whose figures
# docs/reliability.md quotes: its log goes to docs/fuzz-log.txt (commit it
# with the figures it gives).
#   tools/fuzz-log.sh [WORKERS] [RUNS_EACH]      (default 8 and 1250000)
# New inputs go to a fresh build/fuzz/long-corpus; the committed seeds are
# read only.
set -euo pipefail
cd "$(dirname "$0")/.."
workers=${1:-8}
runs=${2:-1250000}
max_len=80000
target=document_reader
log=docs/fuzz-log.txt
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target ${target}_fuzzer >/dev/null
fuzzer=build/fuzz/tests/${target}_fuzzer
corpus=build/fuzz/long-corpus
jobs=build/fuzz/long-run
rm -rf "$corpus" "$jobs"
mkdir -p "$corpus" "$jobs"
seeds=$PWD/tests/fuzz/corpus/$target

started=$(date +%s.%N)
# Each job writes its own fuzz-N.log in the folder it runs in.
status=0
(cd "$jobs" && "$OLDPWD/$fuzzer" -jobs="$workers" -workers="$workers" -runs="$runs" \
    -max_len=$max_len -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$OLDPWD/$corpus" "$seeds" >main.log 2>&1) || status=$?
ended=$(date +%s.%N)

# Coverage of everything the run kept, read back in one process, and the
# corpus it minimises to.
"$fuzzer" -runs=0 -max_len=$max_len "$corpus" "$seeds" >"$jobs/coverage.log" 2>&1
mkdir -p "$jobs/merged"
"$fuzzer" -merge=1 -max_len=$max_len "$jobs/merged" "$corpus" "$seeds" >"$jobs/merge.log" 2>&1

executions=$(cat "$jobs"/fuzz-*.log | awk '/stat::number_of_executed_units/ {n += $2} END {print n}')
seconds=$(awk -v a="$started" -v b="$ended" 'BEGIN {printf "%.0f", b - a}')
crashes=$(cat "$jobs"/fuzz-*.log | grep -c -E '^==[0-9]+==ERROR|deadly signal|Test unit written' || true)
{
    echo "# The document reader's long fuzzing run, written by tools/fuzz-log.sh."
    echo "# docs/reliability.md quotes its figures; rerun it when the target changes."
    echo "date:        $(date -u +%Y-%m-%dT%H:%M:%SZ)"
    echo "commit:      $(git rev-parse HEAD)$(git diff --quiet HEAD -- src tests/fuzz || echo ' (with changes)')"
    echo "compiler:    $(clang++ --version | head -1)"
    echo "host:        $(nproc) processors, load before the run $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "command:     ${target}_fuzzer -jobs=$workers -workers=$workers -runs=$runs -max_len=$max_len -timeout=10 -rss_limit_mb=2048"
    echo "             (ASan and UBSan; corpus from the committed seeds, $(ls "$seeds" | wc -l) files)"
    echo "exit status: $status"
    echo "problems:    $crashes (crashes, leaks, time-outs)"
    echo "executions:  $executions in ${seconds} s, $(awk -v n="$executions" -v s="$seconds" 'BEGIN {printf "%.0f", n / s}') a second in all"
    echo "coverage:    $(grep -o 'INITED cov: [0-9]* ft: [0-9]*' "$jobs/coverage.log" | sed 's/INITED //') (the kept corpus read back)"
    echo "corpus:      $(ls "$corpus" | wc -l) inputs kept, $(ls "$jobs/merged" | wc -l) after -merge=1"
    echo
    for job in "$jobs"/fuzz-*.log; do
        echo "== $(basename "$job")"
        grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)|^Done |^stat::|^==[0-9]+==ERROR|deadly signal' "$job" || true
    done
} >"$log"
cat "$log"
exit $status

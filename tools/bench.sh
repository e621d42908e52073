#!/usr/bin/env bash
# All benchmarks in one run, printed as one table of figures, ratios and
# targets and written to build/bench-results.txt (`make bench` builds first):
#   - start-up of cofferly.exe, the minimal window program and the
#     feature-equivalent yardstick, taking turns (whole process, CreateProcess
#     to the painted, idle main window), with the first paint and the peak
#     working set of each start;
#   - reading and saving a 1024-account document beside their floors, with
#     the parts of each timed alone;
#   - the start-up of the program and of the yardstick in their steps, each
#     timed inside the process (the first run of each left out);
#   - the native cipher against memcpy; the protected format's key derivation
#     with the default parameters, and its open and save of 1024 accounts.
# The Windows programs run in one private Wine session.
#   tools/bench.sh                 (build/windows and build/bench)
#   COFFERLY_BENCH_RUNS=N          start-ups per program (default 31)
#   COFFERLY_DOCUMENT_RUNS=N       reads and saves per side (default 200)
# The program's settings are set so that it opens no document and asks
# nothing on closing; what was there before is put back at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows
native=build/bench
runs=${COFFERLY_BENCH_RUNS:-31}
document_runs=${COFFERLY_DOCUMENT_RUNS:-200}
results=build/bench-results.txt
for exe in cofferly.exe bench/minimal_window.exe bench/startup_yardstick.exe \
    bench/startup_timer.exe bench/document_bench.exe bench/startup_steps.exe \
    bench/startup_yardstick_steps.exe; do
    if [ ! -f "$build/$exe" ]; then
        echo "bench: $build/$exe is missing; build the windows preset first" >&2
        exit 1
    fi
done
if [ ! -x "$native/bench/cofferly_bench" ]; then
    echo "bench: $native/bench/cofferly_bench is missing; build the bench preset first" >&2
    exit 1
fi

raw=$(mktemp -d)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

echo "bench: cipher against memcpy, protected documents (native)" >&2
"$native/bench/cofferly_bench" \
    --benchmark_filter='BM_((Memcpy|Decipher|EncipherCopy)1MiB|DeriveProtectedKeyDefaults|(Open|Seal)Protected1024)' \
    --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$raw/cipher.json"

# shellcheck source=tools/program-settings.sh
. tools/program-settings.sh
restore() {
    restore_program_settings
    tools/wine-session.sh stop "$build"
    rm -rf "$raw"
}
trap restore EXIT
tools/wine-session.sh start "$build" --headless >&2
# shellcheck disable=SC1091
. "$build/wine-session.env"
quiet_program_settings

echo "bench: start-up, $runs runs of each program in turn" >&2
wine_ "$build/bench/startup_timer.exe" time "$runs" \
    CofferlyAppClass "$(winpath "$build/cofferly.exe")" \
    MinimalWindowClass "$(winpath "$build/bench/minimal_window.exe")" \
    YardstickAppClass "$(winpath "$build/bench/startup_yardstick.exe")" >"$raw/startup.txt"
echo "bench: start-up steps, $runs runs of the program's and the yardstick's in turn" >&2
for _ in $(seq 0 "$runs"); do
    wine_ "$build/bench/startup_steps.exe" >>"$raw/steps-program.txt"
    wine_ "$build/bench/startup_yardstick_steps.exe" >>"$raw/steps-yardstick.txt"
done
echo "bench: document read and save, $document_runs runs of each side" >&2
wine_ "$build/bench/document_bench.exe" "$document_runs" >"$raw/document.txt"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
python3 tools/bench_table.py --raw "$raw" --runs "$runs" --document-runs "$document_runs" \
    --load "$load_before" "$load_after" --wine "$(wine --version)" | tee "$results"
echo "bench: written to $results" >&2

#!/usr/bin/env bash
# The Windows build's timing benchmarks, in one private Wine session:
# start-up of cofferly.exe against a minimal window program with a toolbar
# and a combo box (whole process, runs taking turns, medians), and reading a
# 1024-account document with its list refill inside a real main window.
#   tools/bench-startup.sh [BUILD_DIR]      (default build/windows)
#   COFFERLY_BENCH_RUNS=N                   start-ups per program (default 21)
# The program's settings are set so that it opens no document and asks
# nothing on closing; what was there before is put back at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
runs=${COFFERLY_BENCH_RUNS:-21}
for exe in cofferly.exe bench/minimal_window.exe bench/startup_timer.exe bench/read_document_bench.exe; do
    if [ ! -f "$build/$exe" ]; then
        echo "bench-startup: $build/$exe is missing; build the windows preset first" >&2
        exit 1
    fi
done

# shellcheck source=tools/program-settings.sh
. tools/program-settings.sh
restore() {
    restore_program_settings
    tools/wine-session.sh stop "$build"
}
trap restore EXIT
tools/wine-session.sh start "$build" --headless
# shellcheck disable=SC1091
. "$build/wine-session.env"
quiet_program_settings

echo "Start-up, CreateProcess to painted main window ($runs runs each, after one warm-up start):"
out=$build/bench-startup.txt
wine_ "$build/bench/startup_timer.exe" time "$runs" \
    CofferlyAppClass "$(winpath "$build/cofferly.exe")" \
    MinimalWindowClass "$(winpath "$build/bench/minimal_window.exe")" >"$out"
grep -v '^MEDIAN' "$out"
awk '$1 == "MEDIAN" { m[$2] = $3 }
     END {
         r = m["CofferlyAppClass"] / m["MinimalWindowClass"]
         printf "ratio cofferly / minimal: %.3f (target at most 1.10: %s)\n", r, r <= 1.10 ? "met" : "NOT met"
     }' "$out"

echo
echo "Reading a 1024-account document with the list refill, and sorting it (targets at most 10 ms):"
wine_ "$build/bench/read_document_bench.exe" 200 >"$out"
grep -v '^MEDIAN\|^MAX' "$out"
awk '$1 == "MAX" { printf "worst %s %.3f ms: %s\n", $2, $3, $3 <= 10 ? "within 10 ms" : "OVER 10 ms" }' "$out"
rm -f "$out"

#!/usr/bin/env bash
# Printing 1024 accounts against a minimal TextOutA program, on a private
# PDF queue (tools/print-queue.sh) in a private Wine session.
#   tools/bench-print.sh [BUILD_DIR]    (default build/windows)
#   COFFERLY_PRINT_RUNS=N               timed runs of each (default 3)
# The test prefixes give "MS Sans Serif" the CJK face, so that every script
# prints; Wine's printer driver embeds that large face in every page, and
# a run of 1024 accounts takes seconds, not the time a program run is given.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
runs=${COFFERLY_PRINT_RUNS:-3}
exe=$build/bench/print_bench.exe
if [ ! -f "$exe" ]; then
    echo "bench-print: $exe is missing; build the windows preset first" >&2
    exit 1
fi
queue=$(cd "$build" && pwd)/print-bench-queue
cleanup() {
    tools/wine-session.sh stop "$build"
    tools/print-queue.sh stop "$queue"
}
trap cleanup EXIT
tools/print-queue.sh start "$queue" >/dev/null
export CUPS_SERVER=$queue/cups.sock
tools/wine-session.sh start "$build" --headless

echo "Printing 1024 accounts, Print command to spooled job ($runs runs each, after one warm-up):"
COFFERLY_WINE_TIMEOUT=$((300 + runs * 200)) tools/wine-run.sh "$exe" "$runs"

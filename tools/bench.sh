#!/usr/bin/env bash
# All benchmarks in one run, printed as one table of figures, ratios and
# targets and written to build/bench-results.txt (`make bench` builds first):
#   - start-up of cofferly.exe, the feature-equivalent yardstick, the minimal
#     toolbar-and-combo program, a plain window and a program that exits at
#     once, taking turns, each timed by two completion rules: the in-process
#     one (the painted main window) and the outside one (the last change of
#     the X display's pixels followed by the settle time, seen by x_settle),
#     with the first paint and the peak working set of each start;
#   - native peers (keepassxc to its welcome window, passwordsafe to its
#     first window; `make bench` installs both), timed by the same outside
#     rule from their fork, as reference rows;
#   - reading and saving a 1024-account document beside their floors (the
#     safe floor and the plain in-place write), with the parts of each and
#     the save's safety steps timed alone; printing 1024 accounts beside a
#     minimal TextOutA program (tools/bench-print.sh);
#   - the start-up of the program and of the yardstick in their steps, each
#     timed inside the process (the first run of each left out);
#   - the native cipher against memcpy; the protected format's key derivation
#     with the default parameters, and its open and save of 1024 accounts.
# The Windows programs run in one private Wine session.
#   tools/bench.sh                 (build/windows and build/bench)
#   tools/bench.sh --check WINDOWS_BUILD NATIVE_BUILD
#                                  fails when a program this script runs is
#                                  not built by the bench_programs targets
#   tools/bench.sh --peers         the peers' step alone, in an Xvfb of its
#                                  own (build/bench's x_settle): their raw
#                                  runs and medians
#   COFFERLY_BENCH_RUNS=N          start-ups per program (default 61)
#   COFFERLY_PEER_RUNS=N           start-ups per native peer (default 11)
#   COFFERLY_DOCUMENT_RUNS=N       reads and saves per side (default 200)
#   COFFERLY_SETTLE_MS=N           the outside rule's settle time (default 400)
# The program's settings are set so that it opens no document and asks
# nothing on closing; what was there before is put back at the end. The
# peers run with a home folder of their own, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows
native=build/bench
runs=${COFFERLY_BENCH_RUNS:-61}
peer_runs=${COFFERLY_PEER_RUNS:-11}
document_runs=${COFFERLY_DOCUMENT_RUNS:-200}
settle=${COFFERLY_SETTLE_MS:-400}
results=build/bench-results.txt
# Every program run below, by its path in its build tree; the bench_programs
# target of each tree builds them.
windows_programs=(cofferly.exe bench/minimal_window.exe bench/quick_exit.exe
    bench/plain_window.exe bench/startup_yardstick.exe bench/startup_timer.exe
    bench/document_bench.exe bench/print_bench.exe bench/startup_steps.exe
    bench/startup_yardstick_steps.exe)
native_programs=(bench/cofferly_bench bench/x_settle)

# Each listed program must be a file the tree's bench_programs target names.
check_targets() {
    local tree=$1 list=$1/bench/bench-programs.txt missing=0 program
    shift
    if [ ! -f "$list" ]; then
        echo "bench: $list is missing; configure $tree first" >&2
        return 1
    fi
    for program in "$@"; do
        if ! grep -qx "$(cd "$tree" && pwd)/$program" "$list"; then
            echo "bench: $tree/$program is run by tools/bench.sh but built by no bench_programs target" >&2
            missing=1
        fi
    done
    return $missing
}
if [ "${1:-}" = --check ]; then
    check_targets "${2:?windows build}" "${windows_programs[@]}"
    check_targets "${3:?native build}" "${native_programs[@]}"
    exit
fi

# The peers, each as the name of its rows and its command.
peers=(keepassxc:keepassxc passwordsafe:pwsafe)
for peer in "${peers[@]}"; do
    if ! command -v "${peer#*:}" >/dev/null; then
        echo "bench: ${peer#*:} is missing; tools/ensure-packages.sh --bench installs it" >&2
        exit 1
    fi
done

# A native peer, started from a home folder of its own (so it never meets a
# user's settings), to its first window settled on the display.
time_peer() { # NAME COMMAND...
    local name=$1 home run
    shift
    echo "bench: $name, $peer_runs runs after one untimed" >&2
    home=$(mktemp -d -p "$raw")
    mkdir -p "$home/.config/gtk-3.0"
    # A blinking caret is no part of starting.
    printf '[Settings]\ngtk-cursor-blink = false\n' >"$home/.config/gtk-3.0/settings.ini"
    for run in $(seq 0 "$peer_runs"); do
        env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
            XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home" \
            "$native/bench/x_settle" run "$settle" 20000 "$@" 2>/dev/null |
            sed "s/^RUN /RUN $run /" >>"$raw/peer-$name.txt" || true
    done
}

if [ "${1:-}" = --peers ]; then
    if [ ! -x "$native/bench/x_settle" ]; then
        echo "bench: $native/bench/x_settle is missing; build the bench preset's x_settle first" >&2
        exit 1
    fi
    if [ -z "${COFFERLY_BENCH_PEER_DISPLAY:-}" ]; then
        COFFERLY_BENCH_PEER_DISPLAY=1 exec xvfb-run -a \
            -s '-screen 0 1280x1024x24 -nolisten tcp' "$0" --peers
    fi
    mkdir -p build
    raw=$(mktemp -d -p build bench-peers.XXXXXX)
    trap 'rm -rf "$raw"' EXIT
    for peer in "${peers[@]}"; do
        time_peer "${peer%%:*}" "${peer#*:}"
    done
    for peer in "${peers[@]}"; do
        echo "${peer%%:*}:"
        cat "$raw/peer-${peer%%:*}.txt"
        python3 -B - "$raw/peer-${peer%%:*}.txt" <<'SUMMARY'
import statistics
import sys
sys.path.insert(0, "tools")
from bench_table import peer_runs
runs, unsettled = peer_runs(sys.argv[1])
first = statistics.median(run["first"] for run in runs)
last = statistics.median(run["outside"] for run in runs)
print(f"  {len(runs)} settled runs ({unsettled} unsettled): median first change {first:.1f} ms,"
      f" last change {last:.1f} ms")
SUMMARY
    done
    exit
fi
for exe in "${windows_programs[@]}"; do
    if [ ! -f "$build/$exe" ]; then
        echo "bench: $build/$exe is missing; build the windows preset's bench_programs first" >&2
        exit 1
    fi
done
for program in "${native_programs[@]}"; do
    if [ ! -x "$native/$program" ]; then
        echo "bench: $native/$program is missing; build the bench preset's bench_programs first" >&2
        exit 1
    fi
done
mkdir -p build
raw=$(mktemp -d -p build bench-raw.XXXXXX)
# The raw output of the last run stays in build/bench-raw, for a second look.
keep_raw() {
    rm -rf build/bench-raw
    mv "$raw" build/bench-raw
}
trap keep_raw EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

echo "bench: cipher against memcpy, protected documents (native)" >&2
"$native/bench/cofferly_bench" \
    --benchmark_filter='BM_((Memcpy|Decipher|EncipherCopy)1MiB|DeriveProtectedKeyDefaults|(Open|Seal)Protected1024)' \
    --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$raw/cipher.json"

echo "bench: printing, in a Wine session and print queue of its own" >&2
tools/bench-print.sh "$build" >"$raw/print.txt"

# shellcheck source=tools/program-settings.sh
. tools/program-settings.sh
watcher=
restore() {
    if [ -n "$watcher" ]; then
        kill "$watcher" 2>/dev/null || true
        wait "$watcher" 2>/dev/null || true
    fi
    restore_program_settings
    tools/wine-session.sh stop "$build"
    keep_raw
}
trap restore EXIT
tools/wine-session.sh start "$build" --headless >&2
# shellcheck disable=SC1091
. "$build/wine-session.env"
quiet_program_settings

echo "bench: start-up, $runs runs of each program in turn, both completion rules" >&2
"$native/bench/x_settle" watch "$raw/screen.log" "$raw/screen.status" &
watcher=$!
for _ in $(seq 50); do
    [ -s "$raw/screen.status" ] && break
    sleep 0.1
done
# Each start waits out the settle time twice (before closing, after), so
# this runs longer than wine_ allows a program.
timeout -k 5 1800 wine "$build/bench/startup_timer.exe" time "$runs" --settle "$settle" \
    "$(winpath "$raw/screen.status")" \
    CofferlyAppClass "$(winpath "$build/cofferly.exe")" \
    YardstickAppClass "$(winpath "$build/bench/startup_yardstick.exe")" \
    MinimalWindowClass "$(winpath "$build/bench/minimal_window.exe")" \
    PlainWindowClass "$(winpath "$build/bench/plain_window.exe")" \
    - "$(winpath "$build/bench/quick_exit.exe")" >"$raw/startup.txt"
kill "$watcher"
wait "$watcher" || true
watcher=

for peer in "${peers[@]}"; do
    time_peer "${peer%%:*}" "${peer#*:}"
done

echo "bench: start-up steps, $runs runs of the program's and the yardstick's in turn" >&2
for _ in $(seq 0 "$runs"); do
    wine_ "$build/bench/startup_steps.exe" >>"$raw/steps-program.txt"
    wine_ "$build/bench/startup_yardstick_steps.exe" >>"$raw/steps-yardstick.txt"
done
echo "bench: document read and save, $document_runs runs of each side" >&2
timeout -k 5 900 wine "$build/bench/document_bench.exe" "$document_runs" >"$raw/document.txt"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
python3 tools/bench_table.py --raw "$raw" --runs "$runs" --peer-runs "$peer_runs" \
    --document-runs "$document_runs" --settle "$settle" \
    --load "$load_before" "$load_after" --wine "$(wine --version)" | tee "$results"
echo "bench: written to $results" >&2

#!/usr/bin/env bash
# Builds every configuration and runs all suites in one ctest run: native,
# native under ASan/UBSan, a short fuzzing run, and the Wine suites of the
# 64-bit and the 32-bit build, each inside a private Wine session (the 32-bit
# one in a 32-bit prefix) that is always stopped afterwards; the user's own
# Wine prefix is checked to be untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

for preset in native native-asan fuzz windows windows32; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
done
# Every benchmark program builds, and every one that `make bench` runs is
# built by its tree's bench_programs target; the benchmarks themselves run
# only in `make bench`.
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target bench_programs
cmake --build --preset windows -j "$jobs" --target bench_programs
tools/bench.sh --check build/windows build/bench

printf 'subdirs("native" "native-asan" "fuzz" "windows" "windows32")\n' >build/CTestTestfile.cmake

# No test may touch the user's own Wine prefix, the launcher's (tools/desktop):
# its files, sizes, times and modes are the same after the run as before it.
user_prefix=${COFFERLY_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/cofferly/prefix}
user_prefix_state() {
    if [ -e "$user_prefix" ]; then
        find "$user_prefix" -printf '%P %y %s %T@ %m\n' | sort | sha256sum
    else
        echo absent
    fi
}
before=$(user_prefix_state)

trap 'tools/wine-session.sh stop build/windows; tools/wine-session.sh stop build/windows32' EXIT
tools/wine-session.sh start build/windows --headless
tools/wine-session.sh start build/windows32 --headless
status=0
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600 || status=$?

if [ "$(user_prefix_state)" != "$before" ]; then
    echo "FAILED: the test run changed the user's Wine prefix $user_prefix" >&2
    echo "(or Cofferly ran in it meanwhile; then run the tests again)" >&2
    exit 1
fi
echo "The user's Wine prefix $user_prefix is as it was before the run."
exit "$status"

#!/usr/bin/env bash
# Builds every configuration and runs all suites in one ctest run: native,
# native under ASan/UBSan, a short fuzzing run, and the Wine suites inside a
# private Wine session that is always stopped afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

for preset in native native-asan fuzz windows; do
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

printf 'subdirs("native" "native-asan" "fuzz" "windows")\n' >build/CTestTestfile.cmake

trap 'tools/wine-session.sh stop build/windows' EXIT
tools/wine-session.sh start build/windows --headless
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

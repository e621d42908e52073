#!/usr/bin/env bash
# Builds every configuration and runs all suites in one ctest run: native,
# native under ASan/UBSan, a short fuzzing run, and the Wine suites of the
# 64-bit and the 32-bit build, each inside a private Wine session (the 32-bit
# one in a 32-bit prefix) that is always stopped afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

for preset in native native-asan fuzz windows windows32; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
done

printf 'subdirs("native" "native-asan" "fuzz" "windows" "windows32")\n' >build/CTestTestfile.cmake

trap 'tools/wine-session.sh stop build/windows; tools/wine-session.sh stop build/windows32' EXIT
tools/wine-session.sh start build/windows --headless
tools/wine-session.sh start build/windows32 --headless
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

#!/usr/bin/env bash
# Renews docs/sample.cfy with the native sample writer (tools/make-sample.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset native >/dev/null
cmake --build --preset native --target make_sample -j "$(nproc)"
build/native/make_sample docs/sample.cfy
echo "wrote docs/sample.cfy ($(stat -c %s docs/sample.cfy) bytes)"

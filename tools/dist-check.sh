#!/usr/bin/env bash
# Builds the committed HEAD in two fresh clones, each from nothing, and fails
# unless both give byte-identical release zips. Uncommitted changes are not
# in the clones.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=$root/build/dist-check
rm -rf "$work"
mkdir -p "$work"
commit=$(git rev-parse HEAD)
for clone in a b; do
    git clone --quiet --no-local --no-checkout "$root" "$work/$clone"
    git -C "$work/$clone" checkout --quiet "$commit"
    echo "dist-check: building $commit in $work/$clone"
    make -C "$work/$clone" dist >"$work/$clone.log" 2>&1 || {
        tail -20 "$work/$clone.log" >&2
        exit 1
    }
done
status=0
for zip in "$work"/a/dist/*.zip "$work"/a/dist/SHA256SUMS; do
    name=$(basename "$zip")
    if cmp -s "$zip" "$work/b/dist/$name"; then
        echo "dist-check: $name identical"
    else
        echo "dist-check: $name differs between the two builds" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && rm -rf "$work"
exit "$status"

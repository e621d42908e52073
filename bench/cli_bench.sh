#!/usr/bin/env bash
# cofferly-cli's verify and export of a 1024-account document against the
# yardstick: reading the same file with cat plus the start of a trivial
# native program (/bin/true), measured side by side with hyperfine. Each
# command must stay within 1.5 times the yardstick.
#   bench/cli_bench.sh [BUILD_DIR]     (default build/native)
#   COFFERLY_BENCH_RUNS=N              runs per command (default 300)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/native}
cli=$build/cofferly-cli
runs=${COFFERLY_BENCH_RUNS:-300}
[ -x "$cli" ] || { echo "cli_bench: $cli is missing; build the native preset first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "cli_bench: hyperfine is missing (tools/ensure-packages.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'bench password\n' >"$work/pw"
python3 - "$work/accounts.csv" <<'PY'
import sys
with open(sys.argv[1], "w", newline="") as out:
    out.write("name,username,password,url,notes\r\n")
    for i in range(1024):
        notes = f"Account {i}: " + "lorem ipsum dolor " * 30
        out.write(f"Account {i},user{i}@example.test,pw-{i:04d}-Xy7,https://example.test/{i},{notes}\r\n")
PY
"$cli" import "$work/big.cfy" --new "$work/accounts.csv" --password-fd 3 3<"$work/pw" >/dev/null

# Medians of commands run the same way: each through the shell, whose own
# start hyperfine measures and takes off.
hyperfine --style basic -w 20 -r "$runs" --export-json "$work/times.json" \
    "cat $work/big.cfy > /dev/null" \
    "/bin/true" \
    "$cli verify $work/big.cfy --password-fd 3 3<$work/pw" \
    "$cli export $work/big.cfy --format csv --password-fd 3 3<$work/pw > /dev/null" \
    "$cli export $work/big.cfy --format json --password-fd 3 3<$work/pw > /dev/null" >/dev/null

python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
median = [r["median"] * 1000 for r in results]
yardstick = median[0] + median[1]
print(f"yardstick: cat {median[0]:.2f} ms + /bin/true {median[1]:.2f} ms = {yardstick:.2f} ms")
failed = False
for name, ms in zip(["verify", "export csv", "export json"], median[2:]):
    ratio = ms / yardstick
    verdict = "ok" if ratio <= 1.5 else "over"
    failed |= ratio > 1.5
    print(f"{name:12s} {ms:6.2f} ms  {ratio:4.2f} x yardstick  {verdict}")
sys.exit(1 if failed else 0)
PY

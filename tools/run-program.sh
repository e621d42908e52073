#!/usr/bin/env bash
# Starts cofferly.exe under Wine. With $DISPLAY it shows in the user's
# display; without one it runs in a private headless display, saves a
# screenshot after a few seconds and prints how to look at it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows
exe=$build/cofferly.exe
args=("$@")
if [ -n "${DISPLAY:-}" ]; then
    trap 'tools/wine-session.sh stop "$build"' EXIT
    tools/wine-session.sh start "$build"
    tools/wine-run.sh "$exe" "${args[@]}" || true
    exit 0
fi
trap 'tools/wine-session.sh stop "$build"' EXIT
tools/wine-session.sh start "$build" --headless
. "$build/wine-session.env"
COFFERLY_WINE_TIMEOUT=${COFFERLY_RUN_SECONDS:-20} tools/wine-run.sh "$exe" "${args[@]}" &
pid=$!
sleep "${COFFERLY_SHOT_DELAY:-6}"
shot=$PWD/build/cofferly-run.png
import -display "$DISPLAY" -window root "$shot" 2>/dev/null || true
echo "No DISPLAY: ran headless on $DISPLAY. Screenshot: $shot"
echo "To see the window live, run 'make run' from a desktop session (DISPLAY set)."
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

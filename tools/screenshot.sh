#!/usr/bin/env bash
# Renews docs/main-window.png: the main window as it opens with no document,
# taken in a private headless Wine session and cut to the window's frame.
#   tools/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]
# The program's settings are set so that it opens no document and asks
# nothing on closing; what was there before is put back at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
output=${2:-docs/main-window.png}
for exe in cofferly.exe bench/startup_timer.exe; do
    if [ ! -f "$build/$exe" ]; then
        echo "screenshot: $build/$exe is missing; build the windows preset first" >&2
        exit 1
    fi
done

# shellcheck source=tools/program-settings.sh
. tools/program-settings.sh
raw=$build/screenshot-root.png
program=
finish() {
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    restore_program_settings
    rm -f "$raw"
    tools/wine-session.sh stop "$build"
}
trap finish EXIT
tools/wine-session.sh start "$build" --headless
# shellcheck disable=SC1091
. "$build/wine-session.env"
quiet_program_settings TopMost 0

timeout -k 5 60 wine "$build/cofferly.exe" >/dev/null 2>&1 &
program=$!
# left top right bottom of the shown, painted window, in desktop coordinates
rect=$(wine_ "$build/bench/startup_timer.exe" wait CofferlyAppClass 20000 | tr -d '\r')
read -r left top right bottom <<<"$rect"
# The Wine desktop is one X window; the program's window sits inside it.
geometry=$(xwininfo -display "$DISPLAY" -root -tree | grep -i 'wine desktop' | head -1 |
    grep -o '[0-9]*x[0-9]*+-*[0-9]*+-*[0-9]*' | head -1)
offset_x=$(sed 's/.*x[0-9]*+\(-*[0-9]*\)+.*/\1/' <<<"$geometry")
offset_y=$(sed 's/.*+\(-*[0-9]*\)$/\1/' <<<"$geometry")
import -display "$DISPLAY" -window root "$raw"
mkdir -p "$(dirname "$output")"
convert "$raw" -crop "$((right - left))x$((bottom - top))+$((left + offset_x))+$((top + offset_y))" \
    +repage -strip -define png:compression-level=9 "$output"
echo "screenshot: $output ($((right - left))x$((bottom - top)), $(stat -c %s "$output") bytes)"

#!/usr/bin/env bash
# Renews the pictures of the README and the user guide: the main window with
# the sample document open and an account shown (docs/main-window.png), the
# account editor (docs/account-editor.png) and the Options sheet
# (docs/options-sheet.png), and the main window showing an account named in
# Cyrillic, Greek and CJK (docs/main-window-scripts.png), taken in a private
# headless Wine session by the program's own code
# (tools/screenshots/screenshot_tour.cpp).
#   tools/screenshot.sh [BUILD_DIR]
# What the program's settings held before is put back at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
tour=$build/screenshot_tour.exe
if [ ! -f "$tour" ]; then
    echo "screenshot: $tour is missing; build the windows target screenshot_tour first" >&2
    exit 1
fi

# shellcheck source=tools/program-settings.sh
. tools/program-settings.sh
pictures=$(mktemp -d)
finish() {
    restore_program_settings
    rm -rf "$pictures"
    tools/wine-session.sh stop "$build"
}
trap finish EXIT
tools/wine-session.sh start "$build" --headless
# shellcheck disable=SC1091
. "$build/wine-session.env"
quiet_program_settings TopMost 0

cp docs/sample.cfy "$pictures/sample.cfy"
win() { winepath -w "$1" 2>/dev/null; }
timeout -k 5 60 wine "$tour" "$(win "$pictures/sample.cfy")" "$(win "$pictures/main.bmp")" \
    "$(win "$pictures/editor.bmp")" "$(win "$pictures/sheet.bmp")" \
    "$(win "$pictures/scripts.bmp")" 2>&1 | grep -v "^wine: \|fixme" >&2 || true
for picture in main:main-window editor:account-editor sheet:options-sheet \
    scripts:main-window-scripts; do
    convert "$pictures/${picture%%:*}.bmp" -strip -define png:compression-level=9 \
        "docs/${picture##*:}.png"
    echo "screenshot: docs/${picture##*:}.png"
done

#!/usr/bin/env bash
# Renews the pictures of the README and the user guide, taken in a private
# headless Wine session by the program's own code
# (tools/screenshots/screenshot_tour.cpp) from the current build:
#   docs/main-window.png          the sample document open, an account shown
#   docs/account-editor.png       the account editor
#   docs/options-sheet.png        the Options sheet on its first page
#   docs/options-security.png     the Options sheet's Security page
#   docs/main-window-scripts.png  an account named in Cyrillic, Greek and CJK
#   docs/file-properties.png      File Properties of a protected document (the
#                                 sample protected by the build's cofferly-cli)
#   tools/screenshot.sh [BUILD_DIR]
# What the program's settings held before is put back at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
tour=$build/screenshot_tour.exe
cli=$build/cofferly-cli.exe
for program in "$tour" "$cli"; do
    if [ ! -f "$program" ]; then
        echo "screenshot: $program is missing; build the windows targets screenshot_tour" \
            "and cofferly_cli first" >&2
        exit 1
    fi
done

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
mkdir "$pictures/protected"
cp docs/sample.cfy "$pictures/protected/sample.cfy"
win() { winepath -w "$1" 2>/dev/null; }
printf 'sample\n' | timeout -k 5 120 wine "$cli" convert "$(win "$pictures/protected/sample.cfy")" \
    --protection strong --password-fd 0 >/dev/null
status=0
timeout -k 5 120 wine "$tour" "$(win "$pictures/sample.cfy")" \
    "$(win "$pictures/protected/sample.cfy")" "$(win "$pictures")" 2>"$pictures/tour.log" ||
    status=$?
grep -v "^wine: \|fixme" "$pictures/tour.log" >&2 || true
for picture in main:main-window editor:account-editor sheet:options-sheet \
    security:options-security scripts:main-window-scripts properties:file-properties; do
    if [ ! -s "$pictures/${picture%%:*}.bmp" ]; then
        echo "screenshot: docs/${picture##*:}.png NOT renewed" >&2
        status=1
        continue
    fi
    convert "$pictures/${picture%%:*}.bmp" -strip -define png:compression-level=9 \
        "docs/${picture##*:}.png"
    echo "screenshot: docs/${picture##*:}.png"
done
exit $status

#!/usr/bin/env bash
# Renews the pictures of the README and the user guide, taken in a private
# headless Wine session by the program's own code
# (tools/screenshots/screenshot_tour.cpp) from the current build:
#   docs/main-window.png          the sample document open, an account shown
#   docs/account-editor.png       the account editor
#   docs/options-sheet.png        the Options sheet on its first page
#   docs/options-security.png     the Options sheet's Security page
#   docs/main-window-150.png      the main window as main-window.png and the
#   docs/options-sheet-150.png    Options sheet as options-sheet.png, at 150%
#                                 (144 dots an inch)
#   docs/main-window-200.png      the same two at 200% (192 dots an inch),
#   docs/options-sheet-200.png    each scale in a desktop of its own, as large
#                                 as the session's 1024 x 768 at that scale
#   docs/main-window-scripts.png  an account named in Cyrillic, Greek and CJK
#   docs/file-properties.png      File Properties of a protected document (the
#                                 sample protected by the build's cofferly-cli)
#   docs/printed-page.png         a page of 30 accounts printed by the program's
#                                 code (bench/print_bench.exe sample) on a
#                                 private PDF queue, at 72 dots an inch
#   tools/screenshot.sh [BUILD_DIR]
# Each run of the tour starts from the program's default settings, whatever
# a test left in the session's prefix; what the settings and the prefix's
# scale held before is put back at the end.
# docs/pictures.txt records the commit they were taken from and each
# picture's checksum: a picture that comes out the same as before is still
# shown current by it (tests/native/tools/test_pictures.py).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
tour=$build/screenshot_tour.exe
cli=$build/cofferly-cli.exe
printing=$build/bench/print_bench.exe
for program in "$tour" "$cli" "$printing"; do
    if [ ! -f "$program" ]; then
        echo "screenshot: $program is missing; build the windows targets screenshot_tour," \
            "cofferly_cli and print_bench first" >&2
        exit 1
    fi
done

# shellcheck source=tools/program-settings.sh
. tools/program-settings.sh
pictures=$(mktemp -d)
queue=$(cd "$build" && pwd)/screenshot-queue
desktop_key='HKCU\Control Panel\Desktop'
saved_dpi=
# Wine reads the scale as each program starts: a run of the tour after the
# setting is taken at it.
set_dpi() { # DPI, or none
    if [ "$1" = none ]; then
        timeout -k 5 120 wine reg delete "$desktop_key" /v LogPixels /f >/dev/null 2>&1 || true
    else
        timeout -k 5 120 wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$1" /f \
            >/dev/null
    fi
}
finish() {
    [ -z "$saved_dpi" ] || set_dpi "$saved_dpi"
    restore_program_settings
    rm -rf "$pictures"
    tools/wine-session.sh stop "$build"
    tools/print-queue.sh stop "$queue"
}
trap finish EXIT
# Before the session, whose programs find the printers through it.
tools/print-queue.sh start "$queue" >/dev/null
export CUPS_SERVER=$queue/cups.sock
# Room on the screen for the desktop of the largest scale below.
COFFERLY_XVFB_SCREEN=2048x1536x24 tools/wine-session.sh start "$build" --headless
# shellcheck disable=SC1091
. "$build/wine-session.env"
quiet_program_settings TopMost 0

cp docs/sample.cfy "$pictures/sample.cfy"
mkdir "$pictures/protected"
cp docs/sample.cfy "$pictures/protected/sample.cfy"
win() { winepath -w "$1" 2>/dev/null; }
# As on a first run; the tour quiets, in its own memory, what would stop it.
default_settings() {
    timeout -k 5 120 wine reg delete "$program_root" /f >/dev/null 2>&1 || true
}
printf 'sample\n' | timeout -k 5 120 wine "$cli" convert "$(win "$pictures/protected/sample.cfy")" \
    --protection strong --password-fd 0 >/dev/null
status=0
default_settings
timeout -k 5 120 wine "$tour" "$(win "$pictures/sample.cfy")" \
    "$(win "$pictures/protected/sample.cfy")" "$(win "$pictures")" 2>"$pictures/tour.log" ||
    status=$?
saved_dpi=$(timeout -k 5 120 wine reg query "$desktop_key" /v LogPixels 2>/dev/null |
    tr -d '\r' | awk '$1 == "LogPixels" { print $3 }' || true)
saved_dpi=$(( ${saved_dpi:-0} )) && [ "$saved_dpi" != 0 ] || saved_dpi=none
for scale in 144:150 192:200; do
    percent=${scale#*:}
    dpi=${scale%%:*}
    set_dpi "$dpi"
    mkdir "$pictures/$percent"
    default_settings
    # The 1024 x 768 desktop is too small for the Options sheet at 200%,
    # which then comes out black.
    size=$(( (1024 * dpi + 48) / 96 ))x$(( (768 * dpi + 48) / 96 ))
    timeout -k 5 120 wine explorer "/desktop=CofferlyShot$percent,$size" "$tour" \
        "$(win "$pictures/sample.cfy")" \
        "$(win "$pictures/protected/sample.cfy")" "$(win "$pictures/$percent")" --scaled \
        2>>"$pictures/tour.log" || status=$?
    for taken in main sheet; do
        [ ! -s "$pictures/$percent/$taken.bmp" ] ||
            mv "$pictures/$percent/$taken.bmp" "$pictures/$taken$percent.bmp"
    done
done
set_dpi "$saved_dpi"
saved_dpi=
grep -v "^wine: \|fixme" "$pictures/tour.log" >&2 || true
for picture in main:main-window main150:main-window-150 main200:main-window-200 \
    editor:account-editor sheet:options-sheet sheet150:options-sheet-150 sheet200:options-sheet-200 \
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
if timeout -k 5 300 wine "$printing" sample >/dev/null 2>&1 &&
    tools/print-queue.sh read "$queue" job 120 && [ -s "$queue/out/job.pdf" ]; then
    pdftoppm -png -r 72 -singlefile -f 1 "$queue/out/job.pdf" "$pictures/printed"
    convert "$pictures/printed.png" -strip -define png:compression-level=9 docs/printed-page.png
    echo "screenshot: docs/printed-page.png"
else
    echo "screenshot: docs/printed-page.png NOT renewed (nothing printed)" >&2
    status=1
fi
{
    echo "# Written by tools/screenshot.sh: the pictures taken from this tree."
    echo "taken from $(git rev-parse HEAD 2>/dev/null || echo unknown)$(git diff --quiet HEAD 2>/dev/null || echo ' with changes')"
    (cd docs && sha256sum main-window.png main-window-150.png main-window-200.png \
        account-editor.png options-sheet.png options-sheet-150.png options-sheet-200.png \
        options-security.png main-window-scripts.png file-properties.png printed-page.png)
} >docs/pictures.txt
exit $status

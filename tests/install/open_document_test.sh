#!/usr/bin/env bash
# A document opened the way a file manager opens it: `gio open` of a .cfy
# goes through the installed menu entry to the launcher, which starts the
# program with that file; a second start then hands over to the running
# program. Runs in the Wine session of the suites (its prefix and Xvfb), with
# a scratch HOME and PREFIX; the program's settings are put back afterwards.
#   open_document_test.sh SOURCE_ROOT BUILD_ROOT SCRATCH
set -euo pipefail
root=$1
build=$2/windows
scratch=$3
if [ ! -f "$build/wine-session.env" ] || [ ! -f "$build/tests/install/program_window.exe" ]; then
    echo "skipped: needs the windows build and its Wine session (tools/run-tests.sh)"
    exit 77
fi
# shellcheck disable=SC1091
. "$build/wine-session.env"
# shellcheck source=tools/program-settings.sh
. "$root/tools/program-settings.sh"

rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/documents"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_DIRS=/usr/share
export XDG_DATA_HOME=$scratch/home/.local/share XDG_CACHE_HOME=$scratch/home/.cache
export XDG_CURRENT_DESKTOP=GNOME COFFERLY_PREFIX=$WINEPREFIX
unset XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS
prefix=$HOME/.local
"$root/tools/desktop/install.sh" install "$prefix" "$2" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; exit 1; }

window() { "$root/tools/wine-run.sh" "$build/tests/install/program_window.exe" "$@"; }
finish() {
    window close >/dev/null || true
    restore_program_settings
}
trap finish EXIT
quiet_program_settings

# A blank in the name: the path must reach the program as one.
document="$scratch/documents/Home Accounts.cfy"
other=$scratch/documents/Other.cfy
for file in "$document" "$other"; do
    printf 'open sesame\n' | "$2/native/cofferly-cli" new "$file" --password-fd 0
done

# The launcher's output goes to a file: Wine's background processes would
# hold a pipe open.
gio open "$document" >"$scratch/gio.log" 2>&1 || { cat "$scratch/gio.log"; exit 1; }
window open "open sesame" "Home Accounts - Cofferly"

status=0
COFFERLY_WINE_TIMEOUT=60 "$prefix/bin/cofferly" "$other" >"$scratch/second.log" 2>&1 </dev/null ||
    status=$?
if [ "$status" != 0 ]; then
    echo "the second start ended with $status"
    cat "$scratch/second.log"
    exit 1
fi
window check "Home Accounts - Cofferly"
window close
echo "opened through the menu entry; the second start handed over"

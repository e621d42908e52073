#!/usr/bin/env bash
# cofferly: starts Cofferly under Wine in the user's own Wine prefix, apart
# from every test's, and runs it until the user quits it.
#   cofferly [DOCUMENT | /setup]
# A document named by its Linux path reaches the program as the Windows path
# it requires. A second start finds the running program, which comes to the
# front (the program's own single-instance rule).
#
# Environment: COFFERLY_PREFIX, the Wine prefix (default
# ${XDG_DATA_HOME:-~/.local/share}/cofferly/prefix, made on first use);
# COFFERLY_EXE, the program (default the installed one); COFFERLY_WINE_TIMEOUT,
# seconds after which the run is ended (headless runs only);
# COFFERLY_WINE_DESKTOP, WIDTHxHEIGHT of a Wine desktop window to run in.
set -euo pipefail

here=$(dirname "$(readlink -f "$0")")
if [ -f "$here/../share/cofferly/wine-prefix.sh" ]; then # installed
    library=$here/../share/cofferly/wine-prefix.sh
    program=$here/../share/cofferly/cofferly.exe
else # in the source tree
    library=$here/../wine-prefix.sh
    program=$here/../../build/windows/cofferly.exe
fi
program=${COFFERLY_EXE:-$program}
wine=${COFFERLY_WINE:-wine}
# shellcheck source=tools/wine-prefix.sh
. "$library"

# The program's documents, temporary files and backups are the user's alone,
# and a crash leaves no dump of the records. Set before any Wine process:
# the wineserver creates the files, with the mask of the process that
# started it.
umask 077
ulimit -c 0

if [ ! -f "$program" ]; then
    echo "cofferly: $program is missing" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "cofferly: no display (DISPLAY is not set)" >&2
    exit 1
fi

# The program proposes a bare "New1" for a new document, so its save dialog
# starts in the working directory: the user's Documents folder.
documents=$(xdg-user-dir DOCUMENTS 2>/dev/null || true)
if [ -z "$documents" ] || [ "$documents" = "$HOME" ]; then
    documents=$HOME/Documents
fi
mkdir -p "$documents"

cofferly_wine_env "${COFFERLY_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/cofferly/prefix}"
if [ ! -f "$WINEPREFIX/.cofferly-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Two first starts at once make the prefix once.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.cofferly-ready" ]; then
        cofferly_make_prefix
        touch "$WINEPREFIX/.cofferly-user-prefix"
    fi
    exec 9>&-
    rm -f "$WINEPREFIX.lock"
fi

# In a prefix of the user's own, Windows' Documents folder is the same
# place, so a document saved there is where the user looks for it. Other
# prefixes (a test session's) are left as they are.
if [ -f "$WINEPREFIX/.cofferly-user-prefix" ]; then
    profile=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
    link=$profile/Documents
    if [ -d "$profile" ] && [ "$(readlink "$link" 2>/dev/null)" != "$documents" ]; then
        if [ -L "$link" ] || rmdir "$link" 2>/dev/null || [ ! -e "$link" ]; then
            ln -sfn "$documents" "$link"
        fi
    fi
fi

# Linux paths become the complete Windows paths the program requires; a
# Windows path and the setup switch pass as they are.
windows_path() {
    local full
    full=$(realpath -m -- "$1")
    "$wine" winepath.exe -w "$full" 2>/dev/null | tr -d '\r' | grep . ||
        printf 'Z:%s\n' "${full//\//\\}"
}
arguments=()
for argument in "$@"; do
    case ${argument,,} in
    /setup | -setup | [a-z]:\\* | *\\*) arguments+=("$argument") ;;
    */* | *.cfy) arguments+=("$(windows_path "$argument")") ;;
    *) if [ -e "$argument" ]; then
        arguments+=("$(windows_path "$argument")")
    else
        arguments+=("$argument")
    fi ;;
    esac
done

cd "$documents"
command=("$wine")
if [ -n "${COFFERLY_WINE_DESKTOP:-}" ]; then
    command+=(explorer "/desktop=Cofferly,$COFFERLY_WINE_DESKTOP")
fi
command+=("$(readlink -f "$program")" "${arguments[@]}")
if [ -n "${COFFERLY_WINE_TIMEOUT:-}" ]; then
    exec timeout -k 5 "$COFFERLY_WINE_TIMEOUT" "${command[@]}"
fi
exec "${command[@]}"

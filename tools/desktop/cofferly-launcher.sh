#!/usr/bin/env bash
# cofferly: starts Cofferly under Wine in the user's own Wine prefix, apart
# from every test's, and runs it until the user quits it.
#   cofferly [DOCUMENT | /setup]
#   cofferly --help | --version
# A document named by its Linux path reaches the program as the Windows path
# it requires. A second start finds the running program, which comes to the
# front (the program's own single-instance rule).
#
# Environment: COFFERLY_PREFIX, the Wine prefix (default
# ${XDG_DATA_HOME:-~/.local/share}/cofferly/prefix, made on first use);
# COFFERLY_EXE, the program (default the installed one); COFFERLY_WINE_TIMEOUT,
# seconds after which the run is ended (headless runs only);
# COFFERLY_WINE_DESKTOP, WIDTHxHEIGHT of a Wine desktop window to run in;
# COFFERLY_LOG, where Wine's own output goes (default wine.log beside the
# prefix); COFFERLY_DPI, the scale in dots per inch (96 is 100%, 144 150%,
# 192 200%) for the user's own prefix, which otherwise takes the desktop's
# (Xft.dpi, or GDK_SCALE times 96) while the prefix has none set.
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

# The program has no console: asked for these, it would show an error box.
version() {
    if [ -f "$here/../share/cofferly/version" ]; then
        cat "$here/../share/cofferly/version"
    else
        grep -o 'Cofferly VERSION [0-9.]*' "$here/../../CMakeLists.txt" | cut -d' ' -f3
    fi
}
case ${1:-} in
-h | --help)
    cat <<'USAGE'
Usage: cofferly [DOCUMENT | /setup]
       cofferly --help | --version
Starts the Cofferly password keeper under Wine, in a Wine prefix of your own
(COFFERLY_PREFIX, by default ~/.local/share/cofferly/prefix), and opens
DOCUMENT, a .cfy file by its Linux or Windows path. /setup opens the Options
on their Explorer page first. Wine's own messages go to wine.log beside the
prefix. See cofferly(1), and cofferly-cli(1) for the command-line companion.
USAGE
    exit 0
    ;;
-v | --version)
    echo "cofferly $(version) (Cofferly for Windows, run under $("$wine" --version 2>/dev/null || echo Wine))"
    exit 0
    ;;
esac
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
log=${COFFERLY_LOG:-$(dirname "$WINEPREFIX")/wine.log}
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

# Wine's messages ("Read access denied for device", fixme lines) are no
# user's business; the last runs' stay in the log for a bug report.
mkdir -p "$(dirname "$log")"
if [ -f "$log" ] && [ "$(stat -c %s "$log")" -gt 1048576 ]; then
    mv -f "$log" "$log.old"
fi

# Points a folder of the prefix's profile at TARGET, a link; a real folder
# there is replaced only when empty.
link_profile_folder() { # PROFILE NAME TARGET
    local link=$1/$2
    if [ "$(readlink "$link" 2>/dev/null)" != "$3" ]; then
        if [ -L "$link" ] || rmdir "$link" 2>/dev/null || [ ! -e "$link" ]; then
            ln -sfn "$3" "$link"
        fi
    fi
}

# The settings an installed copy starts with, in the user's own prefix only,
# once, and only where the user has chosen nothing: documents protected by
# their password, a copied password cleared after 30 seconds, and a
# document opened from the menu or the file manager while the program runs
# opened in its window. The program's own defaults stay as they are.
first_run_settings=(StrongProtection 1 ClipboardClear 30 OpenInRunningWindow 1)
apply_first_run_settings() {
    local key='HKCU\Software\Orvane\Cofferly for Windows 95/NT\Options'
    set -- "${first_run_settings[@]}"
    while [ $# -ge 2 ]; do
        if ! timeout 120 "$wine" reg query "$key" /v "$1" >/dev/null 2>&1; then
            timeout 120 "$wine" reg add "$key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1 ||
                return 0
        fi
        shift 2
    done
    touch "$WINEPREFIX/.cofferly-first-run-settings"
}

# In a prefix of the user's own, Windows' Documents folder is the same
# place, so a document saved there is where the user looks for it, and its
# Desktop is the user's desktop folder or one of its own, never the home
# folder a fresh prefix links it to (where a desktop shortcut would land).
# Other prefixes (a test session's) are left as they are.
if [ -f "$WINEPREFIX/.cofferly-user-prefix" ]; then
    profile=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
    if [ -d "$profile" ]; then
        link_profile_folder "$profile" Documents "$documents"
        desktop=$(xdg-user-dir DESKTOP 2>/dev/null || true)
        if [ -n "$desktop" ] && [ "$(realpath -m -- "$desktop")" != "$(realpath -m -- "$HOME")" ] &&
            [ -d "$desktop" ]; then
            link_profile_folder "$profile" Desktop "$desktop"
        elif [ -L "$profile/Desktop" ] || [ ! -e "$profile/Desktop" ]; then
            rm -f "$profile/Desktop"
            mkdir -p "$profile/Desktop"
        fi
    fi
    if [ ! -f "$WINEPREFIX/.cofferly-first-run-settings" ]; then
        apply_first_run_settings 2>>"$log"
    fi
fi

# Wine reads the scale from the prefix as each program starts. An explicit
# COFFERLY_DPI always applies; the desktop's only while the prefix has no
# scale of its own, so that one chosen in winecfg stays. Written only when it
# differs, since every write costs a start of the wineserver.
desktop_key='HKCU\Control Panel\Desktop'
prefix_dpi() {
    local value
    value=$(timeout 120 "$wine" reg query "$desktop_key" /v LogPixels 2>/dev/null |
        tr -d '\r' | awk '$1 == "LogPixels" { print $3 }')
    [[ $value =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ ]] && echo $((value))
}
desktop_dpi() {
    local xft
    xft=$(xrdb -query 2>/dev/null | awk '$1 == "Xft.dpi:" { print $2 }')
    if [[ $xft =~ ^[0-9]+(\.[0-9]*)?$ ]]; then
        printf '%.0f\n' "$xft"
    elif [[ ${GDK_SCALE:-} =~ ^[1-9]$ ]]; then
        echo $((GDK_SCALE * 96))
    fi
}
apply_scale() {
    local wanted=${COFFERLY_DPI:-} current
    if [ -z "$wanted" ]; then
        wanted=$(desktop_dpi || true)
        [ -n "$wanted" ] || return 0
    fi
    if ! [[ $wanted =~ ^[0-9]+$ ]] || [ "$wanted" -lt 48 ] || [ "$wanted" -gt 480 ]; then
        echo "cofferly: ignoring the scale $wanted (48 to 480 dpi)"
        return 0
    fi
    current=$(prefix_dpi || true)
    if [ -z "${COFFERLY_DPI:-}" ] && [ -n "$current" ]; then
        return 0
    fi
    if [ "$wanted" != "${current:-96}" ]; then
        timeout 120 "$wine" reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$wanted" /f \
            >/dev/null 2>&1 || true
    fi
}
if [ -f "$WINEPREFIX/.cofferly-user-prefix" ]; then
    apply_scale >>"$log" 2>&1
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
    command=(timeout -k 5 "$COFFERLY_WINE_TIMEOUT" "${command[@]}")
fi
echo "--- cofferly started $(date "+%F %T")" >>"$log"
exec "${command[@]}" >>"$log" 2>&1

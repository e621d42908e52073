#!/usr/bin/env bash
# Owns the Wine environment of one build tree: a private prefix made once
# (never the user's own, which only the launcher uses),
# an Xvfb on a free display when none is given, and one persistent
# wineserver for the whole run.
#   wine-session.sh start BUILD_DIR [--headless]   (--headless ignores $DISPLAY)
#   wine-session.sh stop BUILD_DIR
# COFFERLY_XVFB_SCREEN gives the headless screen another size than
# 1280x1024x24: a window is copied from the screen whole only where it lies
# on it.
# start writes BUILD_DIR/wine-session.env, which tools/wine-run.sh reads.
set -euo pipefail

cmd=${1:?start or stop}
build=$(cd "${2:?build directory}" && pwd)
mode=${3:-}
envfile=$build/wine-session.env
# shellcheck source=tools/wine-prefix.sh
. "$(dirname "$0")/wine-prefix.sh"
cofferly_wine_env "$build/wineprefix"
# A 32-bit build runs in a 32-bit prefix of its own, as on 32-bit Windows.
if grep -q '^CMAKE_AR:FILEPATH=.*/i686-' "$build/CMakeCache.txt" 2>/dev/null; then
    export WINEARCH=win32
fi

free_display() {
    local n
    for n in $(seq 90 199); do
        if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
            echo ":$n"
            return
        fi
    done
    echo "no free X display" >&2
    exit 1
}

case $cmd in
start)
    if [ -f "$envfile" ]; then
        "$0" stop "$build" || true
    fi
    xpid=
    if [ -n "${DISPLAY:-}" ] && [ "$mode" != --headless ]; then
        display=$DISPLAY
    else
        display=$(free_display)
        Xvfb "$display" -screen 0 "${COFFERLY_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
        xpid=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X${display#:}" ] && break
            sleep 0.1
        done
    fi
    export DISPLAY=$display
    cofferly_make_prefix --virtual-desktop
    wineserver -p >/dev/null 2>&1 </dev/null
    {
        echo "export WINEPREFIX='$WINEPREFIX'"
        echo "export WINEDEBUG='$WINEDEBUG'"
        echo "export WINEDLLOVERRIDES='$WINEDLLOVERRIDES'"
        echo "export WINEARCH=$WINEARCH"
        echo "export DISPLAY='$display'"
        echo "COFFERLY_XVFB_PID='$xpid'"
    } >"$envfile"
    ;;
stop)
    xpid=
    if [ -f "$envfile" ]; then
        # shellcheck disable=SC1090
        . "$envfile"
        xpid=${COFFERLY_XVFB_PID:-}
    fi
    timeout 60 wineserver -k 2>/dev/null || true
    if [ -n "$xpid" ]; then
        kill "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
    fi
    rm -f "$envfile"
    ;;
*)
    echo "usage: $0 start|stop BUILD_DIR [--headless]" >&2
    exit 2
    ;;
esac

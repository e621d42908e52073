#!/usr/bin/env bash
# Starts the build's cofferly.exe through the launcher, in the user's own Wine
# prefix, with the arguments turned into Windows paths. With $DISPLAY it shows
# in the user's display and runs until the user quits it; without one it runs
# for a while in a private headless display, saves a screenshot and prints
# how to look at it.
set -euo pipefail
# As the launcher does, and before anything here starts: Wine's files take
# the mask of whoever started the wineserver, and the screenshot shows the
# window.
umask 077
root=$(cd "$(dirname "$0")/.." && pwd)
launcher=$root/tools/desktop/cofferly-launcher.sh
export COFFERLY_EXE=$root/build/windows/cofferly.exe
if [ -n "${DISPLAY:-}" ]; then
    exec "$launcher" "$@"
fi

shot=$root/build/cofferly-run.png
# The first run makes the prefix; the screenshot waits for it.
ready=${COFFERLY_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/cofferly/prefix}/.cofferly-ready
export COFFERLY_WINE_TIMEOUT=${COFFERLY_RUN_SECONDS:-20} COFFERLY_WINE_DESKTOP=1024x768
export shot ready
# shellcheck disable=SC2016
xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' bash -c '
    "$0" "$@" &
    for _ in $(seq 300); do [ -f "$ready" ] && break; sleep 1; done
    sleep "${COFFERLY_SHOT_DELAY:-6}"
    import -display "$DISPLAY" -window root "$shot" 2>/dev/null || true
    echo "No DISPLAY: ran headless on $DISPLAY. Screenshot: $shot"
    kill $! 2>/dev/null || true
    wait $! 2>/dev/null || true' "$launcher" "$@"
echo "To see the window live, run 'make run' from a desktop session (DISPLAY set)."

#!/usr/bin/env bash
# Runs one Windows program under Wine in the session of its build tree
# (tools/wine-session.sh); the timeout keeps a stray modal box from ever
# hanging a run.
set -u
exe=${1:?program}
dir=$(cd "$(dirname "$exe")" && pwd)
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
if [ -f "$dir/wine-session.env" ]; then
    # shellcheck disable=SC1091
    . "$dir/wine-session.env"
else
    export WINEPREFIX=${WINEPREFIX:-$dir/wineprefix} WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
fi
exec timeout -k 5 "${COFFERLY_WINE_TIMEOUT:-280}" wine "$@"

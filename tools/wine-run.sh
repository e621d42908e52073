#!/usr/bin/env bash
# Runs one Windows program under Wine in the session of its build tree
# (tools/wine-session.sh); the timeout keeps a stray modal box from ever
# hanging a run.
#
# The program's output goes through a file: Wine starts its own background
# processes (services, the desktop) from the first program of a session, and
# they would otherwise hold the caller's pipe open, so that ctest waits for
# an end of output that never comes.
set -u
exe=${1:?program}
dir=$(cd "$(dirname "$exe")" && pwd)
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
if [ -f "$dir/wine-session.env" ]; then
    # shellcheck disable=SC1091
    . "$dir/wine-session.env"
else
    # shellcheck source=tools/wine-prefix.sh
    . "$(dirname "$0")/wine-prefix.sh"
    cofferly_wine_env "${WINEPREFIX:-$dir/wineprefix}"
fi
out=$(mktemp)
timeout -k 5 "${COFFERLY_WINE_TIMEOUT:-280}" wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
rm -f "$out"
exit $rc

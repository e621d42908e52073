#!/usr/bin/env bash
# The launcher's first start in a scratch HOME: it makes the user's own
# prefix with the repository's recipe, maps Windows' Documents folder to the
# user's, and the files a Windows program makes through it (a document and
# its backup, written by cofferly-cli.exe the program's way) are the user's
# alone. Its own Xvfb and wineserver, apart from the suites' session.
#   user_prefix_test.sh SOURCE_ROOT BUILD_ROOT SCRATCH
set -euo pipefail
root=$1
cli=$2/windows/cofferly-cli.exe
scratch=$3
if [ ! -f "$cli" ]; then
    echo "skipped: needs the windows build"
    exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch/home/.config" "$scratch/caller"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
unset XDG_DATA_HOME COFFERLY_PREFIX WINEPREFIX XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS
# shellcheck disable=SC2016 # xdg-user-dir expands it
echo 'XDG_DOCUMENTS_DIR="$HOME/My Papers"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
prefix=$HOME/.local/share/cofferly/prefix
finish() {
    WINEPREFIX=$prefix timeout 60 wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

launch() {
    COFFERLY_EXE=$cli COFFERLY_WINE_TIMEOUT=240 xvfb-run -a -s '-nolisten tcp' \
        "$root/tools/desktop/cofferly-launcher.sh" "$@" >>"$scratch/launch.log" 2>&1
}
cd "$scratch/caller"
printf 'open sesame\n' | launch new "Home Accounts.cfy" --password-fd 0 ||
    fail "new: $(cat "$scratch/launch.log")"
printf 'open sesame\nnew secret\n' | launch passwd "Home Accounts.cfy" --password-fd 0 ||
    fail "passwd: $(cat "$scratch/launch.log")"

if [ ! -f "$prefix/.cofferly-ready" ] || [ ! -f "$prefix/.cofferly-user-prefix" ]; then
    fail "no user prefix made in $prefix"
fi
documents=$prefix/drive_c/users/${USER:-$(id -un)}/Documents
[ "$(readlink "$documents")" = "$HOME/My Papers" ] ||
    fail "Windows' Documents is $(readlink "$documents"), not the user's"
[ -d "$HOME/My Papers" ] || fail "the Documents folder was not made"
for file in "Home Accounts.cfy" "Backup of Home Accounts.cfy"; do
    [ -f "$file" ] || fail "$file is missing: the relative path did not reach the program"
    mode=$(stat -c %a "$file")
    [ "$mode" = 600 ] || fail "$file has mode $mode, not 600"
done
WINEPREFIX=$prefix timeout 60 wineserver -k 2>/dev/null || true
grep -q '"winemenubuilder.exe"=""' "$prefix/user.reg" || fail "winemenubuilder is not off in the prefix"
if grep -q 'Explorer\\\\Desktops' "$prefix/user.reg"; then
    fail "the user's prefix has a virtual desktop"
fi
echo "user prefix made; document and backup are mode 600"

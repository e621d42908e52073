#!/usr/bin/env bash
# Installs Cofferly for a Linux desktop, or removes it again:
#   install.sh install PREFIX [BUILD_DIR]    (make install, PREFIX=~/.local)
#   install.sh uninstall PREFIX              (make uninstall)
# The launcher, cofferly-cli, their manual pages and completion, the menu
# entry, the .cfy file type with its icons, and the program with its help
# file, user guide and sample in PREFIX/share/cofferly. The desktop, file
# type and icon caches are updated afterwards. The user's Wine prefix, which
# holds the program's settings, is never removed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
action=${1:?install or uninstall}
prefix=${2:?PREFIX}
build=${3:-$root/build}
desktop=$root/tools/desktop
share=$prefix/share
# The menu entry names the launcher by this path, where these would need
# escapes that no desktop reads alike.
case $prefix in
*[\"\'\\\$\`\&\|%]*)
    echo "install: PREFIX may not contain any of \" ' \\ \$ \` & | %: $prefix" >&2
    exit 2
    ;;
esac
prefix=$(realpath -m -- "$prefix")
share=$prefix/share

# Every installed file as "MODE TARGET SOURCE", TARGET below PREFIX; a
# SOURCE of - is written by write_generated.
manifest() {
    echo "0755 bin/cofferly $desktop/cofferly-launcher.sh"
    echo "0755 bin/cofferly-cli $build/native/cofferly-cli"
    echo "0644 share/cofferly/cofferly.exe $build/windows/cofferly.exe"
    echo "0644 share/cofferly/cofferly.hlp $build/windows/cofferly.hlp"
    echo "0644 share/cofferly/wine-prefix.sh $root/tools/wine-prefix.sh"
    echo "0755 share/cofferly/make-sans-serif.py $root/tools/fonts/make-sans-serif.py"
    echo "0644 share/cofferly/user-guide.md $root/docs/user-guide.md"
    echo "0644 share/cofferly/sample.cfy $root/docs/sample.cfy"
    echo "0644 share/cofferly/version -"
    echo "0644 share/applications/cofferly.desktop -"
    echo "0644 share/mime/packages/cofferly.xml $desktop/cofferly-mime.xml"
    echo "0644 share/man/man1/cofferly.1 $desktop/man/cofferly.1"
    echo "0644 share/man/man1/cofferly-cli.1 $desktop/man/cofferly-cli.1"
    echo "0644 share/bash-completion/completions/cofferly $desktop/completion/cofferly.bash"
    echo "0644 share/bash-completion/completions/cofferly-cli $desktop/completion/cofferly-cli.bash"
    local icon
    for icon in "$desktop"/icons/hicolor/*/*/*.png; do
        echo "0644 share/icons/hicolor/${icon#"$desktop"/icons/hicolor/} $icon"
    done
}

write_generated() { # TARGET FILE
    case $1 in
    share/applications/cofferly.desktop)
        # The launcher by its full path: the menu needs no PATH entry.
        local launcher=$prefix/bin/cofferly exec=$prefix/bin/cofferly
        [[ $exec == *[[:space:]]* ]] && exec="\"$exec\""
        sed -e "s|@EXEC@|$exec|" -e "s|@LAUNCHER@|$launcher|" "$desktop/cofferly.desktop.in" >"$2"
        ;;
    share/cofferly/version) # what `cofferly --version` says
        grep -o 'Cofferly VERSION [0-9.]*' "$root/CMakeLists.txt" | cut -d' ' -f3 >"$2"
        ;;
    esac
}

# The caches a desktop reads instead of the folders; each tool only where
# installed.
update_caches() {
    if command -v update-desktop-database >/dev/null && [ -d "$share/applications" ]; then
        update-desktop-database -q "$share/applications"
    fi
    if command -v update-mime-database >/dev/null && [ -d "$share/mime/packages" ]; then
        update-mime-database "$share/mime"
    fi
    if command -v gtk-update-icon-cache >/dev/null && [ -d "$share/icons/hicolor" ]; then
        gtk-update-icon-cache -q -t -f "$share/icons/hicolor" || true
    fi
}

install_files() {
    local mode target source missing=0
    while read -r mode target source; do
        if [ "$source" != - ] && [ ! -f "$source" ]; then
            echo "install: $source is missing (make install builds it)" >&2
            missing=1
        fi
    done < <(manifest)
    [ "$missing" = 0 ] || exit 1
    while read -r mode target source; do
        mkdir -p "$(dirname "$prefix/$target")"
        if [ "$source" = - ]; then
            write_generated "$target" "$prefix/$target.new"
            chmod "$mode" "$prefix/$target.new"
            mv -f "$prefix/$target.new" "$prefix/$target"
        else
            install -m "$mode" "$source" "$prefix/$target"
        fi
    done < <(manifest)
    update_caches
    echo "Cofferly installed in $prefix: start it from the menu or with $prefix/bin/cofferly"
    # A shell finds cofferly-cli, and man its page, only through PATH.
    case ":$PATH:" in
    *":$prefix/bin:"*) ;;
    *)
        echo "Note: $prefix/bin is not on your PATH, so cofferly, cofferly-cli and their" \
            "manual pages are found only by their full path. Add it, for example with" \
            "this line in ~/.profile, and log in again:"
        echo "  PATH=\"$prefix/bin:\$PATH\""
        ;;
    esac
}

# Derived data that only our files fed is removed with them.
remove_lone_caches() {
    if [ -d "$share/mime" ] && [ -z "$(ls -A "$share/mime/packages" 2>/dev/null)" ]; then
        rm -rf "$share/mime"
    fi
    if [ -d "$share/applications" ] &&
        ! compgen -G "$share/applications/*.desktop" >/dev/null &&
        [ -z "$(find "$share/applications" -mindepth 2 -name '*.desktop' -print -quit)" ]; then
        rm -f "$share/applications/mimeinfo.cache"
    fi
    if [ -d "$share/icons/hicolor" ] &&
        [ -z "$(find "$share/icons/hicolor" -mindepth 2 -type f -print -quit)" ]; then
        rm -f "$share/icons/hicolor/icon-theme.cache"
    fi
}

uninstall_files() {
    local mode target source folders=()
    while read -r mode target source; do
        rm -f "$prefix/$target"
        folders+=("$(dirname "$target")")
    done < <(manifest)
    remove_lone_caches
    # Folders left empty, up to but not including PREFIX.
    local folder
    for folder in $(printf '%s\n' "${folders[@]}" | sort -u -r); do
        while [ "$folder" != . ] && rmdir "$prefix/$folder" 2>/dev/null; do
            folder=$(dirname "$folder")
        done
    done
    update_caches
    echo "Cofferly removed from $prefix."
    local wine_prefix=${COFFERLY_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/cofferly/prefix}
    if [ -d "$wine_prefix" ]; then
        # Documents are never inside it: Documents and Desktop there are
        # links to the user's folders, which rm -rf does not follow.
        echo "The Wine prefix with the program's settings stays in $wine_prefix" \
            "($(du -sh "$wine_prefix" 2>/dev/null | cut -f1)). To remove it too:"
        echo "  rm -rf '$wine_prefix'"
    fi
}

case $action in
install) install_files ;;
uninstall) uninstall_files ;;
*)
    echo "usage: $0 install|uninstall PREFIX [BUILD_DIR]" >&2
    exit 2
    ;;
esac

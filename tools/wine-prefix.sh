# shellcheck shell=bash
# Sourced: the recipe of every Cofferly Wine prefix, the test sessions' in
# build/ and the user's own (tools/desktop/cofferly-launcher.sh).
#   cofferly_wine_env PREFIX                   exports the Wine environment
#   cofferly_make_prefix [--virtual-desktop]   makes $WINEPREFIX once
#   cofferly_link_cjk_face                     lets the program's faces draw CJK
#   cofferly_scalable_sans_serif               makes "MS Sans Serif" a scalable face
#                                              of its widths, its printed twin Tahoma
# No Mono or Gecko (the program needs neither, and their installers would
# ask), no debug output, and winemenubuilder off so that shortcuts the
# program makes never turn into host menu entries.

cofferly_wine_env() {
    export WINEPREFIX=$1
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEARCH=win64
}

# Wine draws a character its face lacks from the faces linked to it under
# FontLink\SystemLink of the face it chose, for scalable faces only. Wine rewrites
# the links of Tahoma and Microsoft Sans Serif to Windows' CJK faces whenever
# a program of another code page starts (the program's UTF-8 against its own
# tools' 1252), so SimSun, one of those, is made Debian's
# fonts-wqy-microhei, which Wine reads through fontconfig.
cofferly_link_cjk_face() {
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    local face
    for face in "MS Sans Serif" "MS Shell Dlg"; do
        timeout 120 wine reg add "$key" /v "$face" /t REG_MULTI_SZ \
            /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 || return 0
    done
    timeout 120 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun \
        /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1 || return 0
    touch "$WINEPREFIX/.cofferly-cjk-linked"
}

# Wine's bitmap "MS Sans Serif" (ss*.fon, one per code page), the stock
# ANSI_VAR_FONT and the dialogs' face, has only its code page's characters
# and is never linked, so Cyrillic, Greek and CJK show as boxes. Without it
# Wine takes the substitute: "Cofferly Sans Serif", made here from Liberation
# Sans at the bitmap face's widths and height (tools/fonts/make-sans-serif.py),
# so that the dialogs keep their base units (6 x 13) and every label its
# words, and linked to the CJK face. Any other face at hand loses words of
# many labels; without Debian's fontTools or Liberation Sans the CJK face
# itself stands in. Wine skips its bitmap-only ms_sans_serif.ttf.
# The printer gets the outline twin, "Microsoft Sans Serif", made Tahoma
# here: Wine's PostScript driver sends the whole face with every page (the
# CJK face printed 25 times slower), and the program prints a text Tahoma
# lacks in a face that has it.
cofferly_font_maker() {
    local here maker
    here=$(dirname "${BASH_SOURCE[0]}")
    for maker in "$here/fonts/make-sans-serif.py" "$here/make-sans-serif.py"; do
        [ -f "$maker" ] && echo "$maker" && return 0
    done
    return 1
}

cofferly_scalable_sans_serif() {
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
    local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    local source=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
    local face="WenQuanYi Micro Hei" maker
    rm -f "$WINEPREFIX"/drive_c/windows/Fonts/ss*.fon
    if maker=$(cofferly_font_maker) && [ -f "$source" ] &&
        /usr/bin/python3 "$maker" "$source" "$WINEPREFIX/drive_c/windows/Fonts/cofferlysans.ttf" \
            2>/dev/null; then
        face="Cofferly Sans Serif"
        timeout 120 wine reg add "$link" /v "$face" /t REG_MULTI_SZ \
            /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 || return 0
    fi
    timeout 120 wine reg add "$key" /v "MS Sans Serif" /d "$face" /f >/dev/null 2>&1 || return 0
    timeout 120 wine reg add "$key" /v "Microsoft Sans Serif" /d "Tahoma" /f \
        >/dev/null 2>&1 || return 0
    rm -f "$WINEPREFIX/.cofferly-sans-serif-printable"
    touch "$WINEPREFIX/.cofferly-sans-serif-widths"
}

cofferly_make_prefix() {
    if [ -f "$WINEPREFIX/.cofferly-ready" ]; then
        # A prefix made before these steps were part of the recipe gains
        # them, and is left without a wineserver, as a new one is.
        local mended=
        if [ ! -f "$WINEPREFIX/.cofferly-cjk-linked" ]; then
            cofferly_link_cjk_face
            mended=1
        fi
        if [ ! -f "$WINEPREFIX/.cofferly-sans-serif-widths" ]; then
            cofferly_scalable_sans_serif
            mended=1
        fi
        if [ -n "$mended" ]; then
            timeout 60 wineserver -k || true
        fi
        return 0
    fi
    echo "Cofferly: creating the Wine prefix $WINEPREFIX (once)" >&2
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    timeout 300 wineboot --init >/dev/null 2>&1 || true
    timeout 300 wineserver -w || true
    if [ ! -d "$WINEPREFIX/drive_c/windows" ]; then
        echo "Cofferly: wineboot could not create $WINEPREFIX" >&2
        return 1
    fi
    # A fresh prefix lacks Wine's own fonts, so "MS Sans Serif" and the
    # caption buttons would fall back to other faces.
    cp -f /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    cofferly_link_cjk_face
    cofferly_scalable_sans_serif
    # Kept in the prefix too, for a plain `wine` run in it.
    timeout 120 wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f \
        >/dev/null 2>&1 || true
    if [ "${1:-}" = --virtual-desktop ]; then
        # A virtual desktop draws frames, captions and the tray, and spares
        # the two seconds each window otherwise costs without a window manager.
        timeout 120 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f \
            >/dev/null 2>&1
        timeout 120 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
            >/dev/null 2>&1
    fi
    timeout 60 wineserver -k || true
    touch "$WINEPREFIX/.cofferly-ready"
}

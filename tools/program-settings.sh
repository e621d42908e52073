# Sourced by the scripts that start cofferly.exe in a Wine session of their
# own ($build): sets the program's settings so that it opens no document and
# asks nothing on closing, and puts back what was there before.
#   quiet_program_settings [NAME VALUE ...]   extra Options flags to set
#   restore_program_settings

# A Unix path as the Z: drive path Wine maps it to.
winpath() { printf 'Z:%s' "$(realpath "$1" | sed 's#/#\\#g')"; }
wine_() { timeout -k 5 120 wine "$@"; }

program_root='HKCU\Software\Orvane\Cofferly for Windows 95/NT'
program_saved=$build/saved-program-settings.reg

quiet_program_settings() {
    rm -f "$program_saved"
    if wine_ reg query "$program_root" >/dev/null 2>&1; then
        wine_ reg export "$program_root" "$(winpath "$program_saved")" /y >/dev/null
    fi
    set -- AutoLoad 0 Confirm 0 "$@"
    while [ $# -ge 2 ]; do
        wine_ reg add "$program_root\\Options" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null
        shift 2
    done
}

restore_program_settings() {
    [ -f "$build/wine-session.env" ] || return 0
    wine_ reg delete "$program_root" /f >/dev/null 2>&1 || true
    if [ -f "$program_saved" ]; then
        wine_ reg import "$(winpath "$program_saved")" >/dev/null 2>&1 || true
        rm -f "$program_saved"
    fi
}

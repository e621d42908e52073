# bash completion for the cofferly launcher: a .cfy document, or the setup switch.
_cofferly() {
    local cur prev words cword
    _init_completion || return
    [ "$cword" -eq 1 ] || return
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-setup' -- "$cur")
        return
    fi
    _filedir cfy
}
complete -F _cofferly cofferly

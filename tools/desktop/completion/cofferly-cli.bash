# bash completion for cofferly-cli: its commands, each command's options and
# their values, .cfy documents (and .csv or .json files for an import's source).
# Commands and options are read from the program's own --help, so a new
# command completes without a change here.

# The commands of the Subcommands section of `cofferly-cli --help`, each with
# its other names ("list, ls   the account names").
_cofferly_cli_commands() {
    "$1" --help 2>/dev/null | awk '
        /^Subcommands:/ { on = 1; next }
        on && /^$/ { exit }
        on && /^  [a-z]/ {
            names = substr($0, 3)
            sub(/  .*/, "", names)
            n = split(names, each, ", ")
            for (i = 1; i <= n; i++) print each[i]
        }'
}

# "NAME TAKES-VALUE VALUES" lines for the options of one command; TAKES-VALUE
# is 1 when a value follows, VALUES the choices listed as {a,b}.
_cofferly_cli_options() {
    "$1" "$2" --help 2>/dev/null | awk '
        /^Options:/ { on = 1; next }
        on && /^$/ { exit }
        on && /^  -/ {
            line = substr($0, 3)
            split(line, parts, " ")
            value = (line ~ /^[^ ]+ [^ ]/) ? 1 : 0
            choices = ""
            if (match(line, /\{[^}]*\}/)) choices = substr(line, RSTART + 1, RLENGTH - 2)
            n = split(parts[1], names, ",")
            for (i = 1; i <= n; i++) print names[i], value, choices
        }'
}

_cofferly_cli() {
    local cur prev words cword
    _init_completion || return
    local cli=${words[0]} command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done
    if [ -z "$command" ]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W '--help --version' -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$(_cofferly_cli_commands "$cli")" -- "$cur")
        fi
        return
    fi

    local options names="" name value choices
    options=$(_cofferly_cli_options "$cli" "$command")
    while read -r name value choices; do
        names+=" $name"
        if [ "$prev" = "$name" ] && [ "$value" = 1 ]; then
            case $name in
            -o | --output) _filedir ;;
            *) [ -n "$choices" ] && mapfile -t COMPREPLY < <(compgen -W "${choices//,/ }" -- "$cur") ;;
            esac
            return
        fi
    done <<<"$options"
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$names" -- "$cur")
        return
    fi

    # The words after the command that are neither options nor their values.
    local positional=0 takes
    for ((i = i + 1; i < cword; i++)); do
        if [[ ${words[i]} == -* ]]; then
            takes=$(awk -v n="${words[i]}" '$1 == n { print $2 }' <<<"$options")
            [ "$takes" = 1 ] && ((i++))
        else
            ((positional++))
        fi
    done
    if [ "$command" = import ] && [ "$positional" -ge 1 ]; then
        _filedir '@(csv|json)'
    elif [ "$positional" -eq 0 ]; then
        _filedir cfy
    fi
}
complete -F _cofferly_cli cofferly-cli

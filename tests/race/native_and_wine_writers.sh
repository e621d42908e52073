#!/usr/bin/env bash
# The native companion and the Windows one under Wine add accounts to one
# document at the same time. Every add that says "added" must be in the
# final document; every other must say why, with its own exit code: locked
# (6) or changed by the other since it was read (11), and then it tries again.
#   native_and_wine_writers.sh COFFERLY_CLI_EXE NATIVE_COFFERLY_CLI BUILD_DIR
set -u
exe=${1:?cofferly-cli.exe}
native=${2:?native cofferly-cli}
build=${3:?build directory}
workers=${RACE_WORKERS:-3}
adds=${RACE_ADDS:-6}
[ -x "$native" ] || { echo "no native companion at $native: skipped"; exit 77; }
if [ -f "$build/wine-session.env" ]; then
    # shellcheck disable=SC1091
    . "$build/wine-session.env"
else
    echo "no Wine session for $build: skipped"
    exit 77
fi
folder=$(mktemp -d)
trap '[ "${status:-1}" = 0 ] && rm -rf "$folder" || echo "kept $folder"' EXIT
doc=$folder/race.cfy
windoc="Z:$(printf '%s' "$doc" | tr / '\\')"
printf 'pass word\npass word\n' | "$native" new "$doc" --protection classic --password-fd 0 >/dev/null ||
    { echo "new failed"; exit 1; }

# One worker: its adds one after another, each tried until it is written
# or refused for another reason than the race.
worker() {
    local side=$1 n=$2 i try code
    for i in $(seq 1 "$adds"); do
        for try in $(seq 1 100); do
            local name="$side$n-$i" out="$folder/$side$n-$i.$try"
            if [ "$side" = native ]; then
                echo 'pass word' | "$native" add "$doc" "$name" --generate 12 --password-fd 0 \
                    >"$out.out" 2>"$out.err"
            else
                echo 'pass word' | timeout 60 wine "$exe" add "$windoc" "$name" --generate 12 \
                    --password-fd 0 >"$out.out" 2>"$out.err"
            fi
            code=$?
            echo "$code" >"$out.code"
            [ "$code" = 6 ] || [ "$code" = 11 ] || break
            # A moment apart, so that the workers do not meet again at once.
            sleep "0.0$((RANDOM % 5))"
        done
    done
}

for n in $(seq 1 "$workers"); do
    worker native "$n" &
    worker wine "$n" &
done
wait

listed=$(echo 'pass word' | "$native" list "$doc" --password-fd 0) || { echo "list failed"; exit 1; }
status=0 added=0 refused=0
for code_file in "$folder"/*.code; do
    base=${code_file%.code}
    code=$(cat "$code_file")
    name=$(basename "$base")
    name=${name%.*}
    err=$(tr -d '\r' <"$base.err")
    case $code in
    0)
        added=$((added + 1))
        if ! grep -q "added" "$base.out"; then
            echo "$name: exit 0 without saying added"; status=1
        fi
        if ! printf '%s\n' "$listed" | grep -qx "$name"; then
            echo "$name: reported added, missing from the document"; status=1
        fi
        ;;
    6 | 11)
        refused=$((refused + 1))
        # Locked (another's write holds it, or its lock stood the wait) or
        # changed since it was read: one line that names the document.
        if ! printf '%s' "$err" | grep -qx "cofferly-cli: .*race\.cfy: .*"; then
            echo "$name: exit $code with \"$err\""; status=1
        fi
        ;;
    *)
        echo "$name: exit $code with \"$err\""; status=1
        ;;
    esac
done
expected=$((2 * workers * adds))
accounts=$(printf '%s\n' "$listed" | grep -c .)
echo "race: $added adds reported, $refused refused and tried again, $accounts accounts in the document"
[ "$added" = "$expected" ] || { echo "only $added of $expected adds written"; status=1; }
[ "$accounts" = "$added" ] || { echo "$accounts accounts for $added adds"; status=1; }
leftover=$(find "$folder" -maxdepth 1 \( -name '~cf*' -o -name '*.cfylock' \) | wc -l)
[ "$leftover" = 0 ] || { echo "$leftover temporary or lock files left"; status=1; }
exit $status

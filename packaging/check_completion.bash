#!/usr/bin/env bash
# Checks the bash completion of both programs: what it offers after each kind of word, and
# that it offers every option the programs' --help names.
# check_completion.bash COMPLETION_FILE MIRELOCK MIRELOCK_WORLDGEN
set -uo pipefail
completion=$(realpath "$1")
mirelock=$(realpath "$2")
worldgen=$(realpath "$3")
# shellcheck source=/dev/null
source "$completion"
failures=0

# The words offered for the command line $1 (the last word being completed, maybe empty).
offered() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -r -a COMP_WORDS <<< "$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local function
    function=$(complete -p "${COMP_WORDS[0]}" | sed -E 's/.*-F ([^ ]+).*/\1/')
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
    # expect LINE WORD...: each WORD is offered for LINE; "!WORD": it is not.
    local line=$1
    shift
    local words
    words=$(offered "$line")
    for word in "$@"; do
        if [[ $word == !* ]]; then
            if grep -qxF -- "${word#!}" <<< "$words"; then
                echo "'$line' offers ${word#!}, which it should not: $(echo $words)"
                failures=$((failures + 1))
            fi
        elif ! grep -qxF -- "$word" <<< "$words"; then
            echo "'$line' does not offer $word: $(echo $words)"
            failures=$((failures + 1))
        fi
    done
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/games" "$folder/data"
touch "$folder/games/won.replay" "$folder/games/notes.txt" "$folder/world.png"
cd "$folder" || exit 1

# Every option of each program's --help.
for program in "$mirelock" "$worldgen"; do
    # The options listed, each at the start of its line: "  --seed N", "  -h, --help".
    options=$("$program" --help | grep -oE -- '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+$')
    if [ "$(wc -l <<< "$options")" -lt 3 ]; then
        echo "$program --help names no options"
        failures=$((failures + 1))
    fi
    for option in $options; do
        expect "$(basename "$program") -" "$option"
    done
done
expect "mirelock --sc" --scale '!--seed'
expect "mirelock --scale " auto 1 4 '!--mute'
expect "mirelock --replay games/" games/won.replay '!games/notes.txt'
expect "mirelock --verify games/won.replay games/" games/won.replay '!games/notes.txt'
expect "mirelock --data-dir d" data '!games'
expect "mirelock --windowed " 1280x720 --mute
expect "mirelock --seed " '!--mute'
expect "mirelock --verify -- games/" games/won.replay
expect "mirelock --mute " --fullscreen --
expect "mirelock-worldgen --png w" world.png
expect "mirelock-worldgen 7 --" --png --help --version --

if [ $failures -ne 0 ]; then
    echo "$failures completion checks failed"
    exit 1
fi

# Shared by the scripts that build libraries from their source archives (windows-libraries,
# web-libraries); sourced, not run.

# Every archive of the list (file, SHA-256, upstream address a line) is in the folder and whole:
# one line naming the first that is not, status 2.
#   check_source_archives TOOL LIST FOLDER
check_source_archives() {
    local tool="$1" list="$2" folder="$3" file sum upstream
    while read -r file sum upstream; do
        case "$file" in '' | '#'*) continue ;; esac
        if [ ! -f "$folder/$file" ]; then
            echo "$tool: $folder/$file is missing: put it there (upstream: $upstream) or set MIRELOCK_SOURCES to its folder" >&2
            return 2
        fi
        if [ "$(sha256sum < "$folder/$file" | cut -d' ' -f1)" != "$sum" ]; then
            echo "$tool: $folder/$file is not the archive expected (SHA-256 $sum; upstream: $upstream)" >&2
            return 2
        fi
    done < "$list"
}

# The fingerprint of the files a prefix is built from (the list, the script, its toolchain).
#   prefix_fingerprint FILE...
prefix_fingerprint() {
    cat "$@" | sha256sum | cut -d' ' -f1
}

# Whether the prefix was built, whole, from the files of this fingerprint.
#   prefix_is_current PREFIX FINGERPRINT
prefix_is_current() {
    [ -f "$1/.built-from" ] && [ "$(cat "$1/.built-from")" = "$2" ]
}

# Marks the prefix whole, built from the files of the fingerprint.
#   mark_prefix_built PREFIX FINGERPRINT
mark_prefix_built() {
    echo "$2" > "$1/.built-from"
}

#!/usr/bin/env bash
# The installed bash completion, sourced as bash-completion sources it and called as bash calls it for a
# table of command lines typed in a folder of designs and other files.
# Usage: bash_completion.sh COMPLETION_FILE
set -uo pipefail
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/tovrila-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir forms
touch arcwing.txt QUILL.TXT 'wing one.txt' notes.pdf forms/old.pdf

failed=0
# check WANTED WORD...: completes the last word of the command line WORD... and compares the candidates,
# sorted, one per line, with WANTED ("|" between candidates).
check() {
    local wanted=$1 got
    shift
    got=$(bash -c '
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        _tovrila
        printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd "|"
    ' completion "$completion" "$@")
    if [ "$got" = "$wanted" ]; then
        echo "ok: '$*' -> $got"
    else
        echo "FAIL: '$*' -> '$got', expected '$wanted'"
        failed=$((failed + 1))
    fi
}

check '--print-pdf=' tovrila --pr
check '--date=|--export-png=|--help|--jobs=|--print-pdf=|--scale=|--size=|--thumbnail|--version' tovrila --
check '--scale=|--size=' tovrila --s
check 'QUILL.TXT|arcwing.txt|forms|wing one.txt' tovrila ''
check 'wing one.txt' tovrila w
check 'notes.pdf' tovrila no
check 'QUILL.TXT|arcwing.txt|forms|notes.pdf|wing one.txt' tovrila --print-pdf ''
check 'forms/old.pdf' tovrila --export-png forms/
check 'QUILL.TXT|arcwing.txt|forms|notes.pdf|wing one.txt' tovrila --print-pdf = ''
check 'forms' tovrila --print-pdf = f
check 'arcwing.txt' tovrila --print-pdf out/ --date '2026-03-14 09:30' a
check '' tovrila --scale ''
check '' tovrila --jobs ''
check '' tovrila -s ''
check 'QUILL.TXT|arcwing.txt|forms|wing one.txt' tovrila --thumbnail -s 128 ''
check '' tovrila -- --h
registered=$(bash -c 'source "$1" && complete -p tovrila' completion "$completion")
if [ "$registered" = 'complete -o filenames -F _tovrila tovrila' ]; then
    echo "ok: sourcing registers $registered"
else
    echo "FAIL: sourcing registers '$registered'"
    failed=$((failed + 1))
fi

[ "$failed" -eq 0 ] || { echo "FAIL: $failed cases" >&2; exit 1; }
echo PASS

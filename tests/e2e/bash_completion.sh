#!/usr/bin/env bash
# The installed bash completion, sourced as bash-completion sources it and called as bash calls it for a
# table of command lines typed in a folder of designs and other files.
# Usage: bash_completion.sh COMPLETION_FILE
set -uo pipefail
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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
check '--date=|--export-png=|--export-view=|--help|--jobs=|--lang=|--print-pdf=|--scale=|--size=|--thumbnail|--version|--view=|--vision=' tovrila --
check '--lang=' tovrila --l
check '--scale=|--size=' tovrila --s
check '--view=|--vision=' tovrila --vi
check '--export-png=|--export-view=' tovrila --ex
# Each value as "--opt VALUE", as "--opt=VALUE" (split at "=" by bash: "--opt", "=", "VALUE") and as one
# word where "=" is no word break.
check 'en|ru' tovrila --lang ''
check 'en|ru' tovrila --lang = ''
check 'en' tovrila --lang = e
check 'en' tovrila --lang e
check '--lang=en' tovrila --lang=e
check 'above|behind|below|front|side' tovrila --view ''
check 'above|behind|below|front|side' tovrila --view = ''
check 'behind|below' tovrila --view b
check 'behind|below' tovrila --view = b
check '--view=front' tovrila --view=f
check 'deuteranopia|normal|protanopia|tritanopia' tovrila --vision ''
check 'deuteranopia|normal|protanopia|tritanopia' tovrila --vision = ''
check 'protanopia' tovrila --vision = p
check 'tritanopia' tovrila --vision t
check '--vision=deuteranopia' tovrila --vision=d
check '' tovrila --view = x
check 'QUILL.TXT|arcwing.txt|forms|wing one.txt' tovrila ''
check 'wing one.txt' tovrila w
check 'notes.pdf' tovrila no
check 'QUILL.TXT|arcwing.txt|forms|notes.pdf|wing one.txt' tovrila --print-pdf ''
check 'forms/old.pdf' tovrila --export-png forms/
check 'forms/old.pdf' tovrila --export-png = forms/
check 'forms/old.pdf' tovrila --export-view forms/
check 'forms/old.pdf' tovrila --export-view = forms/
check '--export-view=forms/old.pdf' tovrila --export-view=forms/
check 'QUILL.TXT|arcwing.txt|forms|notes.pdf|wing one.txt' tovrila --print-pdf = ''
check 'forms' tovrila --print-pdf = f
check 'arcwing.txt' tovrila --print-pdf out/ --date '2026-03-14 09:30' a
check 'arcwing.txt' tovrila --view = side --vision protanopia a
check '' tovrila --scale ''
check '' tovrila --scale = ''
check '' tovrila --jobs ''
check '' tovrila -s ''
check '' tovrila --size = ''
check 'QUILL.TXT|arcwing.txt|forms|wing one.txt' tovrila --thumbnail -s 128 ''
check '' tovrila -- --h
check 'QUILL.TXT|arcwing.txt|forms|wing one.txt' tovrila -- --view ''

# typed KEYS WANTED: types KEYS (a TAB is the Tab key) at an interactive bash, then Enter, and compares
# the arguments the command got ("|" between them) with WANTED.
typed() {
    local got
    got=$(python3 "$here/typed_completion.py" "$completion" "$1" 2>&1)
    if [ "$got" = "$2" ]; then
        echo "ok: typed '$1' -> $got"
    else
        echo "FAIL: typed '$1' -> '$got', expected '$2'"
        failed=$((failed + 1))
    fi
}

# readline inserts "--print-pdf=" unquoted, and the value after it completes, whichever way it is given.
typed $'tovrila --pr\tarc\t' '--print-pdf=arcwing.txt'
typed $'tovrila --print-pdf ar\t' '--print-pdf|arcwing.txt'
typed $'tovrila --vie\tf\t\tw\t' '--view=front|wing one.txt'
typed $'tovrila --view s\t--visi\tt\t' '--view|side|--vision=tritanopia'
typed $'tovrila --la\te\t' '--lang=en'
typed $'tovrila --export-view=for\t\t' '--export-view=forms/old.pdf'

registered=$(bash -c 'source "$1" && complete -p tovrila' completion "$completion")
if [ "$registered" = 'complete -F _tovrila tovrila' ]; then
    echo "ok: sourcing registers $registered"
else
    echo "FAIL: sourcing registers '$registered'"
    failed=$((failed + 1))
fi

[ "$failed" -eq 0 ] || { echo "FAIL: $failed cases" >&2; exit 1; }
echo PASS

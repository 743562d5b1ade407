#!/bin/bash
# What the program writes is the same whatever language it speaks: a design saved by the window, and
# the order form and the picture the command line makes of it, are the same bytes in Russian and in
# English, and the form keeps its own texts, the Russian note among them.
# Usage: language_files.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }
BINARY=$1

SEVEN_3T="389 62" # seed (379, 49) + drawing origin (10, 13)
DATE="2026-03-14 09:30"

# The languages a run is asked to speak: a name, the desktop's LANG, and the program's arguments.
RUNS=(
    "ru-desktop ru_RU.UTF-8"
    "en-desktop en_US.UTF-8"
    "en-lang C.UTF-8 --lang en"
    "ru-lang en_US.UTF-8 --lang ru"
)

# The desktop's language for the program started next: LANG alone decides, as on a desktop that sets no
# LC_ALL. The test's own tools keep the C locale.
speak() {
    E2E_APP_ENV=(-u LC_ALL -u LC_MESSAGES -u LANGUAGE "LANG=$1")
}

# A shown window of the program besides the main window: its dialog. Sets DIALOG.
dialog_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class '^Tovrila$' 2>/dev/null); do
        [ "$id" != "$MAIN_WIN" ] && DIALOG=$id && return 0
    done
    return 1
}
utf8_name() {
    xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Opens the design in the window, colours 3T red, saves it with Ctrl+S under OUT, and quits.
save_in_window() {
    local out=$1 title=$2
    shift 2
    e2e_start_app "$BINARY" "$@" "$DESIGN"
    e2e_await_main_window
    e2e_wait_window_name "$MAIN_WIN" "Tovrila - wing" 10
    e2e_click_client 196 300
    e2e_click_client $SEVEN_3T
    e2e_expect_client_pixel $SEVEN_3T 215,0,24 "3T after a red fill"
    e2e_focus "$MAIN_WIN"
    e2e_key ctrl+s
    e2e_poll 15 dialog_shown || fail "no save dialog within 15 s"
    local dialog=$DIALOG
    # The title is Qt's own, in the language asked for. It is read as the UTF-8 name the window manager
    # shows: the plain name is in the program's locale, which this machine may not have installed.
    [ "$(utf8_name "$dialog")" = "$title" ] || fail "the save dialog is titled '$(utf8_name "$dialog")', not '$title'"
    e2e_focus "$dialog"
    e2e_screenshot "save-$(basename "$out" .txt)" >/dev/null
    e2e_key ctrl+a
    e2e_type "$out"
    e2e_key Return
    e2e_wait_window_gone "$dialog" 15
    e2e_wait_file "$out" 20
    e2e_focus "$MAIN_WIN"
    e2e_key ctrl+q
    e2e_wait_app_exit 20
}

e2e_init
DESIGN="$E2E_TMP/files/wing.txt"
{
    printf '7-cell canopy\r\nName: ARCWING\r\nSize: 170\r\nLinks: Softlink\r\nLines: Vectran 500 \r\nComment: 15\r\n'
    printf 'Красный верх\r\nok\r\n\r\n  Top:\r\n' | iconv -f UTF-8 -t CP1251
    printf '1T: NBL\r\n\r\n  Ribs:\r\n 7R: YEL\r\n12R: KGR\r\n\r\n  Slider:\r\nSL: BLK\r\n'
} >"$DESIGN"
e2e_start_xvfb

speak ru_RU.UTF-8
save_in_window "$E2E_TMP/files/saved-ru.txt" "Сохранить как"
speak en_US.UTF-8
save_in_window "$E2E_TMP/files/saved-en.txt" "Save As"
speak C.UTF-8
save_in_window "$E2E_TMP/files/saved-lang-en.txt" "Save As" --lang en
for saved in saved-en saved-lang-en; do
    cmp "$E2E_TMP/files/saved-ru.txt" "$E2E_TMP/files/$saved.txt" ||
        fail "the design saved in English ($saved) differs from the one saved in Russian"
done
grep -q $'^3T: RED\r$' "$E2E_TMP/files/saved-en.txt" || fail "the saved design lacks the red 3T"
log "ok: the window saves the same $(wc -c <"$E2E_TMP/files/saved-en.txt") bytes in both languages"

for run in "${RUNS[@]}"; do
    read -r name lang arguments <<<"$run"
    out="$E2E_TMP/files/$name/"
    mkdir -p "$out"
    speak "$lang"
    # shellcheck disable=SC2086
    (unset DISPLAY && exec env "${E2E_APP_ENV[@]}" "$BINARY" $arguments --print-pdf "$out" --export-png "$out" --date "$DATE" "$DESIGN") \
        >"$E2E_TMP/$name.log" 2>&1 || fail "the command line failed in $name: $(cat "$E2E_TMP/$name.log")"
    [ -s "$out/wing.pdf" ] && [ -s "$out/wing.png" ] || fail "the command line made no form or picture in $name"
done
first=$(read -r name _ <<<"${RUNS[0]}" && echo "$E2E_TMP/files/$name")
pdftotext "$first/wing.pdf" "$E2E_TMP/form.txt" || fail "pdftotext cannot read the form"
grep -q 'Нумерация секций' "$E2E_TMP/form.txt" || fail "the form lacks its Russian note"
grep -q 'CANOPY: ARCWING' "$E2E_TMP/form.txt" || fail "the form lacks its canopy line"
for run in "${RUNS[@]:1}"; do
    read -r name _ <<<"$run"
    for file in wing.pdf wing.png; do
        cmp "$first/$file" "$E2E_TMP/files/$name/$file" || fail "$file made in $name differs from the Russian one"
    done
    pdftotext "$E2E_TMP/files/$name/wing.pdf" - | cmp - "$E2E_TMP/form.txt" || fail "the form's text differs in $name"
    log "ok: the form and the picture made in $name are the Russian run's bytes"
done
log "PASS"

#!/bin/bash
# Saves a design through the File menu and the file dialog, compares the file byte for byte with the
# design it must hold, clears the drawing and opens the file again, and checks the screen each time.
# Usage: save_open.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24
WHITE=255,255,255
SEVEN_3T="389 62"  # seed (379, 49) + drawing origin (10, 13)

# The design file of a seven-cell canopy with empty order details, 3T red and every other panel white.
expected_design() {
    local name code
    printf '7-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n'
    printf '\r\n  Top:\r\n'
    for name in "${SEVEN_PANELS[@]}"; do
        case "$name" in
        1B) printf '\r\n  Bottom:\r\n' ;;
        " 1R") printf '\r\n  Ribs:\r\n' ;;
        1S) printf '\r\n  Stabilizers:\r\n' ;;
        SL) printf '\r\n  Slider:\r\n' ;;
        esac
        code=WHT
        [ "$name" = 3T ] && code=RED
        printf '%s: %3s\r\n' "$name" "$code"
    done
}

# Opens the File menu with a click on its title and runs its Nth item (1 = Open, 2 = the recent designs,
# 3 = Save) by keys.
run_file_menu_item() {
    local n=$1 i keys=()
    e2e_click_window "$MAIN_WIN" 20 $((MENU_H / 2))
    e2e_wait_popup
    for ((i = 0; i < n; i++)); do keys+=(Down); done
    e2e_key "${keys[@]}" Return
}

# The menu is a window of its own, of the program's window class.
popup_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class '^Tovrila$' 2>/dev/null); do
        [ "$id" != "$MAIN_WIN" ] && return 0
    done
    return 1
}
e2e_wait_popup() {
    e2e_poll 10 popup_shown || fail "the File menu did not open"
}

# Types a full path into the file dialog's name box and confirms it with Enter.
answer_file_dialog() {
    local title=$1 path=$2 dialog
    e2e_wait_window "^$title\$" 15
    dialog=$WINDOW
    log "file dialog '$title' shown"
    e2e_focus "$dialog"
    e2e_screenshot "dialog-${title// /-}" >/dev/null
    e2e_key ctrl+a
    e2e_type "$path"
    e2e_key Return
    e2e_wait_window_gone "$dialog" 15
}

e2e_init
e2e_launch "$1"
DESIGN="$E2E_TMP/files/red third cell.txt"

e2e_click_client 196 300
e2e_click_client $SEVEN_3T
e2e_expect_client_pixel $SEVEN_3T $RED "seven-cell 3T after a red fill"

run_file_menu_item 3
answer_file_dialog "Сохранить как" "$DESIGN"
e2e_wait_file "$DESIGN" 20
e2e_wait_window_name "$MAIN_WIN" "Tovrila - red third cell" 10

expected_design >"$E2E_TMP/files/expected.txt"
if ! cmp "$E2E_TMP/files/expected.txt" "$DESIGN"; then
    diff <(od -c "$E2E_TMP/files/expected.txt") <(od -c "$DESIGN") | head -n 20 >&2
    fail "the saved design differs from the expected bytes"
fi
log "ok: the saved file holds exactly the expected $(wc -c <"$DESIGN") bytes"

# Clear (the button) makes the panel white again, which the saved file is not: the caption says so.
e2e_click_client 612 79
e2e_expect_client_pixel $SEVEN_3T $WHITE "seven-cell 3T after Clear"
e2e_wait_window_name "$MAIN_WIN" "Tovrila - red third cell*" 10

# A copy under another name, so the caption shows that the opened file names it. Open asks first about
# the cleared canopy it would replace; No (the rightmost button) lets it go.
REOPENED="$E2E_TMP/files/reopened.txt"
cp "$DESIGN" "$REOPENED"
run_file_menu_item 1
e2e_wait_window '^Предупреждение$' 10
e2e_geometry "$WINDOW"
e2e_click_window "$WINDOW" $((WIN_W - 45)) $((WIN_H - 23))
answer_file_dialog "Открыть" "$REOPENED"
e2e_expect_client_pixel $SEVEN_3T $RED "seven-cell 3T after opening the design" 15
e2e_expect_client_pixel 324 64 $WHITE "seven-cell 1T after opening the design"
e2e_wait_window_name "$MAIN_WIN" "Tovrila - reopened" 10
e2e_screenshot opened >/dev/null

# Opening left nothing unsaved, so Exit ends the program without the prompt.
e2e_click_client 612 192
e2e_wait_app_exit 20
log "PASS"

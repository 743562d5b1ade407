#!/bin/bash
# The canopy in flight in the real program under openbox: F3 opens «Купол в полёте» beside the main
# window; a real click on the bottom panel of the centre cell there colours it with the colour in hand,
# the drawing shows it and a Save writes it; Ctrl+Z in the main window takes it back in both. The view's
# export writes the same file as the command line's --export-view of the saved design.
# Usage: flight_view.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24
WHITE=255,255,255
SEVEN_1B="281 120" # seed (271, 107) + drawing origin (10, 13)

popup_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class '^Tovrila$' 2>/dev/null); do
        [ "$id" != "$MAIN_WIN" ] && [ "$id" != "${FLIGHT_WIN:-}" ] && return 0
    done
    return 1
}

# Saves through the File menu's third item and the file dialog, over the file if it is there.
save_design() {
    local path=$1 dialog
    rm -f "$path"
    e2e_focus_main
    e2e_click_window "$MAIN_WIN" 20 $((MENU_H / 2))
    e2e_poll 10 popup_shown || fail "the File menu did not open"
    e2e_key Down Down Down Return
    e2e_wait_window '^Сохранить как$' 15
    dialog=$WINDOW
    e2e_focus "$dialog"
    e2e_key ctrl+a
    e2e_type "$path"
    e2e_key Return
    e2e_wait_window_gone "$dialog" 15
    e2e_wait_file "$path" 20
}

e2e_focus_main() {
    xdotool windowactivate --sync "$MAIN_WIN" 2>/dev/null || e2e_focus "$MAIN_WIN"
}

# The flight window's picture point a fraction of its width and height from its top-left corner.
FLIGHT_AREA_X= FLIGHT_AREA_Y=
flight_point() {
    e2e_geometry "$FLIGHT_WIN"
    FLIGHT_AREA_X=$((WIN_X + WIN_W * $1 / 100))
    FLIGHT_AREA_Y=$((WIN_Y + WIN_H * $2 / 100))
}

# A pixel is reddish: more red than green and blue together, whatever the light on the face.
reddish() {
    local r g b
    IFS=, read -r r g b <<<"$(e2e_screen_pixel "$1" "$2")"
    [ -n "$r" ] && [ "$r" -gt $((g + b)) ]
}
whitish() {
    local r g b
    IFS=, read -r r g b <<<"$(e2e_screen_pixel "$1" "$2")"
    [ -n "$r" ] && [ "$r" -gt 120 ] && [ $((r - g)) -lt 20 ] && [ $((r - b)) -lt 20 ]
}

e2e_init
e2e_launch "$1" openbox

e2e_click_client 196 300
e2e_expect_client_pixel 20 240 $RED "swatch of the colour in hand after picking red"

e2e_focus_main
e2e_key F3
e2e_wait_window '^Купол в полёте$' 15
FLIGHT_WIN=$WINDOW
e2e_geometry "$FLIGHT_WIN"
log "flight window $FLIGHT_WIN at ($WIN_X, $WIN_Y) ${WIN_W}x$WIN_H"
e2e_screenshot flight-below >/dev/null

# From below the nose is at the top and the centre cell in the middle; its bottom panel lies under the
# slider, between the lines of the two middle risers.
flight_point 50 62
x=$FLIGHT_AREA_X y=$FLIGHT_AREA_Y
e2e_poll 10 whitish $x $y || fail "the centre cell's bottom panel is not white in the flight view at ($x, $y)"
e2e_click_screen $x $y
e2e_poll 10 reddish $x $y || fail "the flight view at ($x, $y) did not turn red after the click"
log "ok: the panel clicked in the flight view is red there"
e2e_expect_client_pixel $SEVEN_1B $RED "seven-cell 1B in the drawing after the click in flight"
e2e_wait_window_name "$MAIN_WIN" "Tovrila*" 10
e2e_screenshot flight-coloured >/dev/null

DESIGN="$E2E_TMP/files/flight.txt"
save_design "$DESIGN"
grep -q $'^1B: RED\r$' "$DESIGN" || fail "the saved design does not hold 1B red: $(cat -A "$DESIGN" | head -20)"
[ "$(grep -c ': RED' "$DESIGN")" -eq 1 ] || fail "the click in flight coloured more than 1B"
log "ok: the saved design holds 1B red and nothing else red"

# The view's export of the named view is the command line's file of the saved design.
# «Экспорт вида...» is the button at the right of the row above the picture.
e2e_geometry "$FLIGHT_WIN"
e2e_click_window "$FLIGHT_WIN" $((WIN_W - 50)) 22
e2e_wait_window '^Экспорт вида$' 15
size_dialog=$WINDOW
e2e_key Return
e2e_wait_window_gone "$size_dialog" 15
# The file is asked for under the view's command too, not as the drawing's «Экспорт рисунка...».
e2e_wait_window '^Экспорт вида$' 15
dialog=$WINDOW
e2e_focus "$dialog"
e2e_key ctrl+a
e2e_type "$E2E_TMP/files/window-view.png"
e2e_key Return
e2e_wait_window_gone "$dialog" 15
e2e_wait_file "$E2E_TMP/files/window-view.png" 20
"$1" --export-view "$E2E_TMP/files/line-view.png" --view below "$DESIGN" ||
    fail "--export-view of the saved design failed"
cmp "$E2E_TMP/files/window-view.png" "$E2E_TMP/files/line-view.png" ||
    fail "the window's export of the view differs from --export-view's"
log "ok: the window's export is byte for byte the command line's"

e2e_focus_main
e2e_key ctrl+z
e2e_expect_client_pixel $SEVEN_1B $WHITE "seven-cell 1B in the drawing after the undo"
e2e_poll 10 whitish $x $y || fail "the flight view at ($x, $y) is still not white after the undo"
log "ok: the undo took the panel back in the flight view"
e2e_screenshot flight-undone >/dev/null
save_design "$DESIGN"
grep -q $'^1B: WHT\r$' "$DESIGN" || fail "the design saved after the undo does not hold 1B white"
! grep -q ': RED' "$DESIGN" || fail "the design saved after the undo still holds red"
log "ok: the design saved after the undo is white again"

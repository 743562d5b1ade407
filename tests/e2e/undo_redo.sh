#!/bin/bash
# Undo and redo with the keyboard in the real program: three panels coloured, Ctrl+Z three times leaves
# the canopy white again, Ctrl+Shift+Z three times brings the colours back; mirror colouring from the
# «Правка» menu fills the panel on the other side too.
# Usage: undo_redo.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24
GOLD=255,190,0
WHITE=255,255,255

# An open menu is a window of its own besides the main window, smaller than the screen.
e2e_menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [ "$id" != "$MAIN_WIN" ] && e2e_try_geometry "$id" && [ "$WIN_W" -lt 1280 ] && return 0
    done
    return 1
}

e2e_init
e2e_launch "$1"

# Seven-cell seeds, client point = drawing origin (10, 13) + seed.
SEVEN_1T="324 64"
SEVEN_2T="257 65"
SEVEN_3T="389 62"
SEVEN_6T="71 80"
SEVEN_7T="517 80"

e2e_click_client 196 300
e2e_expect_client_pixel 20 240 $RED "swatch of the colour in hand after picking red"
for seed in "$SEVEN_1T" "$SEVEN_2T" "$SEVEN_3T"; do
    e2e_click_client $seed
    e2e_expect_client_pixel $seed $RED "panel at $seed after a red fill"
done
e2e_screenshot three-red >/dev/null

e2e_focus "$MAIN_WIN"
for _ in 1 2 3; do
    e2e_key ctrl+z
done
for seed in "$SEVEN_1T" "$SEVEN_2T" "$SEVEN_3T"; do
    e2e_expect_client_pixel $seed $WHITE "panel at $seed after three undos"
done
e2e_screenshot undone >/dev/null

for _ in 1 2 3; do
    e2e_key ctrl+shift+z
done
for seed in "$SEVEN_1T" "$SEVEN_2T" "$SEVEN_3T"; do
    e2e_expect_client_pixel $seed $RED "panel at $seed after three redos"
done
e2e_screenshot redone >/dev/null

# «Правка» is the second menu of the bar, about 76 pixels from its left; Up from the top of the open menu
# reaches its last item, the mirror toggle.
e2e_click_window "$MAIN_WIN" 76 $((MENU_H / 2))
e2e_poll 5 e2e_menu_open || fail "the «Правка» menu did not open"
e2e_screenshot edit-menu >/dev/null
e2e_key Up Return
e2e_click_client 222 271
e2e_expect_client_pixel 20 240 $GOLD "swatch of the colour in hand after picking gold"
e2e_click_client $SEVEN_6T
e2e_expect_client_pixel $SEVEN_6T $GOLD "seven-cell 6T after a gold fill"
e2e_expect_client_pixel $SEVEN_7T $GOLD "seven-cell 7T, its mirror"
e2e_screenshot mirrored >/dev/null
e2e_focus "$MAIN_WIN"
e2e_key ctrl+z
e2e_expect_client_pixel $SEVEN_6T $WHITE "seven-cell 6T after the undo"
e2e_expect_client_pixel $SEVEN_7T $WHITE "seven-cell 7T after the undo"

# Hovering over a panel names it; the shot shows the tooltip.
xdotool mousemove --sync $((CLIENT_X + 389)) $((CLIENT_Y + 62))
sleep 1.5
e2e_screenshot tooltip >/dev/null

# Undoing is a change too: Exit asks.
e2e_exit_answering_no
log "PASS"

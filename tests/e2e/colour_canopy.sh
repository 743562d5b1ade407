#!/bin/bash
# Colours panels of the real program with real clicks and reads the colours back off the screen: a pick
# and a fill, ribs that follow their cell, each tab keeping its own colours, and Exit through the save
# prompt answered No.
# Usage: colour_canopy.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24
TANGERINE=247,81,16
WHITE=255,255,255

e2e_init
e2e_launch "$1"
e2e_screenshot start >/dev/null

# Seven-cell seeds, client point = drawing origin (10, 13) + seed.
SEVEN_1T="324 64"
SEVEN_1B="281 120"
SEVEN_8R="298 80"
NINE_1T="328 61"

e2e_expect_client_pixel $SEVEN_1T $WHITE "seven-cell 1T before any click"

e2e_click_client 196 300
e2e_expect_client_pixel 20 240 $RED "swatch of the colour in hand after picking red"
e2e_click_client $SEVEN_1T
e2e_expect_client_pixel $SEVEN_1T $RED "seven-cell 1T after a red fill"
e2e_expect_client_pixel $SEVEN_1B $WHITE "seven-cell 1B, not linked while ribs do not follow"
e2e_expect_client_pixel $SEVEN_8R $WHITE "rib 8R, not linked while ribs do not follow"

# The check box lets the ribs (and the other panel) of a cell follow the panel that is filled.
e2e_click_client 75 187
e2e_click_client 138 271
e2e_expect_client_pixel 20 240 $TANGERINE "swatch of the colour in hand after picking tangerine"
e2e_click_client $SEVEN_1B
e2e_expect_client_pixel $SEVEN_1B $TANGERINE "seven-cell 1B after a tangerine fill"
e2e_expect_client_pixel $SEVEN_1T $TANGERINE "seven-cell 1T following 1B"
e2e_expect_client_pixel $SEVEN_8R $TANGERINE "rib 8R following 1B"
e2e_expect_client_pixel 267 80 $TANGERINE "rib 7R following 1B"
e2e_expect_client_pixel 333 78 $TANGERINE "rib 9R following 1B"
e2e_expect_client_pixel 257 65 $WHITE "seven-cell 2T, another cell"
e2e_screenshot seven-coloured >/dev/null

# The tabs: the second one lies right of the first (each about 87 pixels wide from x = 11).
e2e_click_client 140 22
e2e_expect_client_pixel $SEVEN_1T $WHITE "seven-cell 1T's place after the switch to nine cells"
e2e_expect_client_pixel $NINE_1T $WHITE "nine-cell 1T"
e2e_expect_client_pixel 290 118 $WHITE "nine-cell 1B"
e2e_screenshot nine-cell >/dev/null

e2e_click_client 50 22
e2e_expect_client_pixel $SEVEN_1T $TANGERINE "seven-cell 1T back on the first tab"
e2e_expect_client_pixel $SEVEN_1B $TANGERINE "seven-cell 1B back on the first tab"
e2e_expect_client_pixel $SEVEN_8R $TANGERINE "rib 8R back on the first tab"

# Exit with a changed drawing asks whether to save; No ends the program without a file dialog.
e2e_click_client 612 192
e2e_wait_window '^Предупреждение$' 10
PROMPT=$WINDOW
log "save prompt shown"
e2e_screenshot prompt >/dev/null
e2e_geometry "$PROMPT"
# Yes and No stand at the bottom right of the box, No the rightmost.
e2e_click_window "$PROMPT" $((WIN_W - 45)) $((WIN_H - 23))
e2e_wait_app_exit 20
SAVED=$(find "$E2E_TMP" -name '*.txt' -print)
[ -z "$SAVED" ] || fail "answering No still saved a design: $SAVED"
log "PASS"

#!/usr/bin/env bash
# Makes the README's pictures of both canopies: starts the program under a private X server, colours a
# design with real clicks and saves a picture of the window for each kind.
# Usage: scripts/screenshots.sh [PROGRAM] (default: build/default/app/tovrila)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/default/app/tovrila}")
. "$top/tests/e2e/lib.sh"
e2e_init
e2e_launch "$program"

pick() { e2e_click_client "$1" "$2"; }
# Seeds are given as in the panel tables, relative to the drawing origin (10, 13).
panel() { e2e_click_client $((10 + $1)) $((13 + $2)); }

RED="196 300" NAVY="169 300" GOLD="222 271" SILVER="222 300" BLACK="250 300"

e2e_click_client 100 187 # ribs follow their cell
pick $NAVY
panel 247 52; panel 379 49; panel 61 67; panel 507 67; panel 30 126; panel 513 119
pick $RED
panel 314 51
pick $GOLD
panel 143 57; panel 443 52
pick $BLACK
panel 444 170
pick $RED
sleep 0.3
import -window "$MAIN_WIN" "$top/docs/seven-cell.png" || fail "no picture of the seven-cell canopy"

e2e_click_client 140 22 # the nine-cell tab
e2e_expect_client_pixel 328 61 255,255,255 "nine-cell canopy shown"
pick $SILVER
panel 264 49; panel 370 51; panel 155 55; panel 472 69
pick $NAVY
panel 318 48; panel 210 50; panel 422 56; panel 92 73; panel 514 85
pick $RED
panel 40 117; panel 519 125; panel 444 170
sleep 0.3
import -window "$MAIN_WIN" "$top/docs/nine-cell.png" || fail "no picture of the nine-cell canopy"
log "pictures written to docs/"

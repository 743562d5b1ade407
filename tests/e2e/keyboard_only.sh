#!/bin/bash
# A design coloured, saved and printed with the keyboard alone in the real program under openbox: Tab to
# the palette, the arrows to red, Space; back to the canopy, the arrows to 3T, Space, with the ribs
# following; Ctrl+Z and Ctrl+Y; Ctrl+S and Ctrl+P through their dialogs; F10 and the File menu's Exit.
# Usage: keyboard_only.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24
WHITE=255,255,255
# Seven-cell client points: 3T's seed and the bottom panel of its cell.
SEED_3T="389 62"
SEED_3B="340 130"

pdf_complete() { [ -s "$1" ] && tail -c 32 "$1" | grep -q '%%EOF'; }

e2e_init
e2e_launch "$1" openbox
e2e_focus "$MAIN_WIN"
DESIGN="$E2E_TMP/files/keys.txt"
# Once the design is saved, the print dialog proposes a PDF beside it, named after it.
FORM="$E2E_TMP/files/keys.pdf"

# The tab control has the focus first; the check box is the sixth stop after it.
e2e_key Tab Tab Tab Tab Tab Tab space
# Then the canopy and the palette, which opens on white, the second of the lower row.
e2e_key Tab Tab Right Right Right Right Right space
e2e_expect_client_pixel 20 240 $RED "swatch of the colour in hand after Space on red"
e2e_key shift+Tab Right Right space
e2e_expect_client_pixel $SEED_3T $RED "3T after Space on it"
e2e_expect_client_pixel $SEED_3B $RED "3B following 3T"
e2e_screenshot coloured >/dev/null

e2e_key ctrl+z
e2e_expect_client_pixel $SEED_3T $WHITE "3T after Ctrl+Z"
e2e_key ctrl+y
e2e_expect_client_pixel $SEED_3T $RED "3T after Ctrl+Y"

e2e_key ctrl+s
e2e_wait_window '^Сохранить как$' 20
e2e_focus "$WINDOW"
e2e_type "$DESIGN"
e2e_key Return
e2e_wait_file "$DESIGN"
e2e_wait_window_name "$MAIN_WIN" "Tovrila - keys"
for line in "3T: RED" "3B: RED" "1T: WHT"; do
    grep -qaF "$line"$'\r' "$DESIGN" || fail "the saved design has no line '$line'"
done
log "ok: the design was saved with 3T and its cell red"

e2e_focus "$MAIN_WIN"
e2e_key ctrl+p
e2e_wait_window '^Печать$' 20
e2e_focus "$WINDOW"
e2e_key Return
e2e_poll 30 pdf_complete "$FORM" || fail "no complete PDF at $FORM within 30 s"
e2e_wait_window_gone "$WINDOW" 10
pdftotext "$FORM" - | grep -qx "3T: RED" || fail "the printed form does not list 3T as red"
log "ok: the form was printed with 3T red"

# F10 opens «Файл»; Up from its top reaches its last item, «Выход». The design is saved: no prompt.
e2e_focus "$MAIN_WIN"
e2e_key F10 Up Return
e2e_wait_app_exit 20

#!/bin/bash
# Fills in the order details, colours panels, prints the order form to a PDF file through the print
# dialog, and checks every text of the page and where it stands.
# Usage: print_pdf.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24
TANGERINE=247,81,16

# What the form must list: the order details as typed (the name in capitals, the size in digits only),
# 1T red, cell 2 (2T, 2B and its ribs 5R and 6R) tangerine, the rest white, and a comment whose empty
# middle line is not printed.
expected_form() {
    local name code
    printf '[details]\nCANOPY: VELMORA2\nSIZE: 150\nLINKS: _________________\nLINES: _________________\n'
    printf '[panels]\n'
    for name in "${SEVEN_PANELS[@]}"; do
        case "$name" in
        1T) code=RED ;;
        2T | 2B | " 5R" | " 6R") code=TGR ;;
        *) code=WHT ;;
        esac
        printf '%s: %3s\n' "$name" "$code"
    done
    printf '[comment]\nfirst\nthird line\n'
}

pdf_complete() { [ -s "$1" ] && tail -c 32 "$1" | grep -q '%%EOF'; }

e2e_init
e2e_launch "$1"
FORM="$E2E_TMP/files/order form.pdf"

e2e_click_client 196 300
e2e_click_client 324 64
e2e_expect_client_pixel 324 64 $RED "seven-cell 1T after a red fill"
e2e_click_client 75 187
e2e_click_client 138 271
e2e_click_client 208 124
e2e_expect_client_pixel 208 124 $TANGERINE "seven-cell 2B after a tangerine fill"
e2e_expect_client_pixel 257 65 $TANGERINE "seven-cell 2T following 2B"
e2e_expect_client_pixel 201 83 $TANGERINE "rib 5R following 2B"
e2e_expect_client_pixel 231 79 $TANGERINE "rib 6R following 2B"

# The order details: name, size and a comment of three lines, the middle one empty; then OK.
e2e_click_client 612 111
e2e_wait_window '^Опции$' 10
OPTIONS=$WINDOW
e2e_focus "$OPTIONS"
e2e_click_window "$OPTIONS" 135 21
e2e_type "velmora2"
e2e_click_window "$OPTIONS" 279 21
e2e_type "1a50"
e2e_click_window "$OPTIONS" 300 100
e2e_type "first"
e2e_key Return Return
e2e_type "third line"
e2e_screenshot options >/dev/null
e2e_click_window "$OPTIONS" 232 169
e2e_wait_window_gone "$OPTIONS" 10

# Print: without a printer the dialog offers printing to a PDF file; its output file box is above the
# Print button.
e2e_click_client 612 144
e2e_wait_window '^Печать$' 20
PRINT=$WINDOW
log "print dialog shown"
e2e_focus "$PRINT"
e2e_geometry "$PRINT"
e2e_click_window "$PRINT" $((WIN_W - 150)) $((WIN_H - 64))
e2e_key ctrl+a
e2e_type "$FORM"
e2e_screenshot print-dialog >/dev/null
FIRST_SECOND=$(date +%s)
e2e_key Return
e2e_poll 30 pdf_complete "$FORM" || fail "no complete PDF at $FORM within 30 s"
LAST_SECOND=$(date +%s)
e2e_wait_window_gone "$PRINT" 10
log "ok: the form was printed to $(basename "$FORM") ($(wc -c <"$FORM") bytes)"

INFO=$(pdfinfo "$FORM") || fail "pdfinfo cannot read the form"
# The form and, as the print dialog's box is on at first, the canopy's picture under its model and size.
grep -q '^Pages: *2$' <<<"$INFO" || fail "the form is not two pages: $(grep '^Pages' <<<"$INFO")"
grep -q '^Title: *Canopy$' <<<"$INFO" || fail "the print document is not named Canopy: $(grep '^Title' <<<"$INFO")"
PICTURE_PAGE=$(pdftotext -f 2 -l 2 "$FORM" -) || fail "pdftotext cannot read the picture page"
grep -q '^VELMORA2 150$' <<<"$PICTURE_PAGE" || fail "the picture page has no heading: ${PICTURE_PAGE:0:200}"
grep -q 'FROM BELOW' <<<"$PICTURE_PAGE" || fail "the picture page does not show the canopy from below"
log "ok: the form and its picture page, document named Canopy"

pdftotext -bbox "$FORM" "$E2E_TMP/files/form.html" || fail "pdftotext cannot read the form"
pdftoppm -png -r 80 "$FORM" "$E2E_TMP/files/form" || fail "pdftoppm cannot render the form"
expected_form >"$E2E_TMP/files/expected-form.txt"
# The form is the first page; the print dialog's box for the canopy's picture is on at first, so the
# picture page follows it.
python3 "$E2E_DIR/check_form.py" "$FORM" "$E2E_TMP/files/form.html" "$E2E_TMP/files/expected-form.txt" \
    "$FIRST_SECOND" "$LAST_SECOND" 2 || fail "the printed form is not as it must be"

# The main window is painted again after the dialog, colours and all.
e2e_expect_client_pixel 324 64 $RED "seven-cell 1T after printing"
e2e_expect_client_pixel 257 65 $TANGERINE "seven-cell 2T after printing"

# Printing does not save: the order details and colours are still unsaved, so Exit asks; No ends.
e2e_click_client 612 192
e2e_wait_window '^Предупреждение$' 10
PROMPT=$WINDOW
e2e_geometry "$PROMPT"
e2e_click_window "$PROMPT" $((WIN_W - 45)) $((WIN_H - 23))
e2e_wait_app_exit 20
log "PASS"

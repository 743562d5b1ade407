#!/bin/bash
# The order form the command line writes is the one the Print command prints: the program opens a
# design given on its command line, prints it to a PDF file through the print dialog (whose box adds
# the canopy's picture page at first), and the command line, with no display, writes the same design
# dated the same minute with --with-picture. Both PDF files must hold the same texts at the same places
# on the same two pages, and the picture page must look the same.
# Usage: command_line_form.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

pdf_complete() { [ -s "$1" ] && tail -c 32 "$1" | grep -q '%%EOF'; }

# The words of a PDF file and their boxes, page by page, as pdftotext sees them.
words() {
    pdftotext -bbox "$1" - | grep -E '<page |<word ' || fail "pdftotext cannot read $1"
}

e2e_init
DESIGN="$E2E_TMP/files/wing design.txt"
PRINTED="$E2E_TMP/files/printed.pdf"
WRITTEN="$E2E_TMP/files/written.pdf"
{
    printf '7-cell canopy\r\nName: ARCWING 2\r\nSize: 170\r\nLinks: \r\nLines: Vectran 500\r\nComment: 17\r\n'
    printf 'Рисунок верха\r\nok\r\n\r\n  Top:\r\n' | iconv -f UTF-8 -t CP1251
    printf '1T: RED\r\n4T: NBL\r\n\r\n  Ribs:\r\n 7R: YEL\r\n12R: KGR\r\n\r\n  Slider:\r\nSL: BLK\r\n'
} >"$DESIGN"

e2e_launch "$1" "$DESIGN"
e2e_wait_window_name "$MAIN_WIN" "Tovrila - wing design"
e2e_expect_client_pixel 324 64 215,0,24 "seven-cell 1T of the design given on the command line"
e2e_screenshot opened >/dev/null

e2e_click_client 612 144
e2e_wait_window '^Печать$' 20
PRINT=$WINDOW
e2e_focus "$PRINT"
e2e_geometry "$PRINT"
e2e_click_window "$PRINT" $((WIN_W - 150)) $((WIN_H - 64))
e2e_key ctrl+a
e2e_type "$PRINTED"
e2e_key Return
e2e_poll 30 pdf_complete "$PRINTED" || fail "no complete PDF at $PRINTED within 30 s"
e2e_wait_window_gone "$PRINT" 10
log "ok: the Print command printed the form to $(basename "$PRINTED")"

# The design was opened, not changed: the Quit shortcut ends the program without a prompt.
e2e_focus "$MAIN_WIN"
e2e_key ctrl+q
e2e_wait_app_exit 20

# The minute the printed form names, for the command line to print the same.
stamp=$(pdftotext "$PRINTED" - | sed -n 's/^Date: [A-Z][a-z]*, \([A-Za-z]* [0-9]*, [0-9]*\), \([0-9:]*\) *$/\1 \2/p')
[ -n "$stamp" ] || fail "no date line in the printed form"
date=$(date -d "${stamp/,/}" '+%Y-%m-%d %H:%M') || fail "cannot read the printed date '$stamp'"
log "the printed form is dated $date"

(unset DISPLAY WAYLAND_DISPLAY && exec "$1" --print-pdf "$WRITTEN" --with-picture --date "$date" "$DESIGN") \
    >"$E2E_TMP/cli.log" 2>&1 || fail "the command line failed: $(cat "$E2E_TMP/cli.log")"
[ -s "$WRITTEN" ] || fail "the command line wrote no form"

for f in "$PRINTED" "$WRITTEN"; do
    info=$(pdfinfo "$f") || fail "pdfinfo cannot read $f"
    grep -q '^Pages: *2$' <<<"$info" || fail "$(basename "$f") is not two pages"
    pdftoppm -f 2 -l 2 -r 50 -singlefile -png "$f" "$f.picture" || fail "pdftoppm cannot render $f"
    grep '^Page size:' <<<"$info" >"$f.size"
    words "$f" >"$f.words"
done
cmp -s "$PRINTED.size" "$WRITTEN.size" || fail "the pages differ: $(cat "$PRINTED.size") and $(cat "$WRITTEN.size")"
diff "$PRINTED.words" "$WRITTEN.words" >"$E2E_TMP/words.diff" ||
    fail "the forms differ in their texts or places: $(head -n 20 "$E2E_TMP/words.diff")"
grep -q '>ARCWING<' "$WRITTEN.words" || fail "the compared forms do not hold the design's name"
cmp -s "$PRINTED.picture.png" "$WRITTEN.picture.png" || fail "the picture pages look different"
log "ok: both forms hold the same $(grep -c '<word ' "$WRITTEN.words") words at the same places, on $(cat "$WRITTEN.size")"
log "PASS"

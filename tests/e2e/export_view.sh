#!/bin/bash
# --export-view of each view without a display: a PNG of the size asked for, the same bytes each run,
# each view its own picture, a vision its own colours, and folders of several designs made with --jobs
# holding the same bytes as the files made one at a time.
# Usage: export_view.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }
program=$1

e2e_init
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
files=$E2E_TMP/files
printf '7-cell canopy\r\nName: Vorlan\r\nSize: 150\r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n1B: RED\r\n2T: GOL\r\n1S: NBL\r\n' \
    >"$files/seven.txt"
printf '9-cell canopy\r\nName: Merlin\r\nSize: 210\r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n1B: GOL\r\n4T: RED\r\n' \
    >"$files/nine.txt"

# Width and height of a PNG from its header.
png_size() {
    python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "none")' "$1"
}

views=(below front side above behind)
for view in "${views[@]}"; do
    "$program" --export-view "$files/$view.png" --view "$view" --size 480x270 "$files/seven.txt" ||
        fail "--export-view --view $view failed"
    [ "$(png_size "$files/$view.png")" = 480x270 ] || fail "$view: the picture is $(png_size "$files/$view.png")"
    "$program" --export-view "$files/$view-again.png" --view "$view" --size 480x270 "$files/seven.txt" ||
        fail "--export-view --view $view failed the second time"
    cmp -s "$files/$view.png" "$files/$view-again.png" || fail "$view: two runs made different files"
    log "ok: --view $view makes a 480x270 PNG, the same bytes each run"
done
for ((i = 0; i < ${#views[@]}; i++)); do
    for ((j = i + 1; j < ${#views[@]}; j++)); do
        ! cmp -s "$files/${views[i]}.png" "$files/${views[j]}.png" || fail "${views[i]} and ${views[j]} are one picture"
    done
done
log "ok: the five views are five pictures"

"$program" --export-view "$files/default.png" --view below "$files/seven.txt" || fail "the default size failed"
[ "$(png_size "$files/default.png")" = 1600x900 ] || fail "the default size is $(png_size "$files/default.png")"
for vision in protanopia deuteranopia tritanopia; do
    "$program" --export-view "$files/$vision.png" --view below --vision "$vision" --size 480x270 "$files/seven.txt" ||
        fail "--vision $vision failed"
    ! cmp -s "$files/below.png" "$files/$vision.png" || fail "--vision $vision changed nothing"
done
"$program" --export-view "$files/normal.png" --view below --vision normal --size 480x270 "$files/seven.txt"
cmp -s "$files/below.png" "$files/normal.png" || fail "--vision normal is not the default"
log "ok: each vision has colours of its own, normal is the default"

# Folders of both designs, beside their pictures and forms, in two processes.
"$program" --export-view "$files/views/" --view side --size 320x200 --export-png "$files/pictures/" \
    --print-pdf "$files/forms/" --jobs 2 "$files/seven.txt" "$files/nine.txt" || fail "the folders run failed"
for design in seven nine; do
    "$program" --export-view "$files/$design-side.png" --view side --size 320x200 "$files/$design.txt"
    cmp -s "$files/views/$design.png" "$files/$design-side.png" ||
        fail "views/$design.png differs from the file made alone"
    [ -s "$files/pictures/$design.png" ] && [ -s "$files/forms/$design.pdf" ] || fail "$design: a picture or form is missing"
done
log "ok: DIR/ outputs with --jobs 2 hold the same views as files made one at a time"

# A view is never written over a design, nor asked for without its view.
"$program" --export-view "$files/nine.txt" --view side "$files/seven.txt" 2>"$files/over.txt"
[ $? -eq 2 ] || fail "a view over a design was not refused with status 2"
grep -q 'вид никогда не записывается поверх рисунка' "$files/over.txt" || fail "the refusal reads: $(cat "$files/over.txt")"
head -c 13 "$files/nine.txt" | grep -q '^9-cell canopy' || fail "the design was written over"
printf 'notes of the maker\n' >"$files/notes.txt"
"$program" --export-view "$files/notes.txt" --view side "$files/seven.txt" 2>"$files/over.txt"
[ $? -eq 2 ] || fail "a view over a text file was not refused with status 2"
grep -q 'а вид записывается только поверх файла PNG или пустого файла' "$files/over.txt" ||
    fail "the refusal reads: $(cat "$files/over.txt")"
[ "$(cat "$files/notes.txt")" = "notes of the maker" ] || fail "the text file was written over"
"$program" --export-view "$files/below.png" --view side --size 480x270 "$files/seven.txt" ||
    fail "a view over a PNG was refused"
"$program" --export-view "$files/x.png" "$files/seven.txt" 2>/dev/null
[ $? -eq 2 ] || fail "--export-view without --view was not refused"
log "ok: refusals"

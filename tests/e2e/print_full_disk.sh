#!/bin/bash
# Prints the order form through the print dialog to a PDF file that exists, on a file system with no
# room left, answering Yes when the dialog asks to replace it: the error box must say why, the old form
# must keep every byte, and nothing may be left beside it. Needs root for the small file system it
# mounts; ends with 77 (skipped) otherwise.
# Usage: print_full_disk.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24

e2e_init
DISK="$E2E_TMP/files/disk"
mkdir -p "$DISK"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=64k tmpfs "$DISK" 2>/dev/null; then
    log "SKIP: a small file system can be mounted only by root"
    exit 77
fi
trap 'status=$?; umount -l "$DISK" 2>/dev/null; (exit $status); e2e_cleanup' EXIT
FORM="$DISK/form.pdf"
printf '%%PDF-1.4\n%% the last good form\n%%%%EOF\n' >"$FORM"
cp "$FORM" "$E2E_TMP/files/before.pdf"
cat /dev/zero >"$DISK/filler" 2>/dev/null
log "disk filled: $(df -k "$DISK" | tail -n 1)"

e2e_launch "$1" openbox
e2e_click_client 196 300
e2e_click_client 324 64
e2e_expect_client_pixel 324 64 $RED "seven-cell 1T after a red fill"

# Print: without a printer the dialog prints to a PDF file; its output file box is above the Print
# button. The box offers to complete the name of a file that exists, in a popup that takes the first
# Enter; the next one prints, and the dialog then asks before it replaces the file, in a box of its own
# whose «Да» is Alt+Д.
others() {
    local id
    for id in $(xdotool search --onlyvisible --class '^Tovrila$' 2>/dev/null); do
        [ "$id" != "$MAIN_WIN" ] && [ "$id" != "$PRINT" ] && echo "$id"
    done
}
others_shown() { [ -n "$(others)" ]; }
none_shown() { [ -z "$(others)" ]; }
e2e_click_client 612 144
e2e_wait_window '^Печать$' 20
PRINT=$WINDOW
e2e_focus "$PRINT"
e2e_geometry "$PRINT"
e2e_click_window "$PRINT" $((WIN_W - 150)) $((WIN_H - 64))
e2e_key ctrl+a
e2e_type "$FORM"
if e2e_poll 3 others_shown; then
    e2e_key Return
    e2e_poll 5 none_shown || fail "the file name's completion stays open"
fi
e2e_key Return
e2e_poll 10 others_shown || fail "the print dialog did not ask before replacing the form"
QUESTION=$(others | head -n 1)
log "question '$(xdotool getwindowname "$QUESTION")' shown"
e2e_screenshot replace-question >/dev/null
e2e_answer "$QUESTION" alt+Cyrillic_de

e2e_wait_window '^Не удается открыть файл!$' 15
ERROR_BOX=$WINDOW
e2e_screenshot error-box >/dev/null
log "error box shown"
e2e_focus "$ERROR_BOX"
e2e_key Return
e2e_wait_window_gone "$ERROR_BOX" 10

cmp "$E2E_TMP/files/before.pdf" "$FORM" || fail "the failed print changed the old form"
log "ok: the old form keeps its $(wc -c <"$FORM") bytes"
LEFT=$(find "$DISK" -mindepth 1 ! -name form.pdf ! -name filler -print)
[ -z "$LEFT" ] || fail "the failed print left files behind: $LEFT"
e2e_expect_client_pixel 324 64 $RED "seven-cell 1T after the failed print"
e2e_exit_answering_no
log "PASS"

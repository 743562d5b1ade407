#!/bin/bash
# Saves a design onto a full file system through the real program's exit prompt: the save must fail
# with the error box, the old file must keep every byte, and the program must stay open with its
# design. Needs root for the small file system it mounts; ends with 77 (skipped) otherwise.
# Usage: full_disk_save.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24
SEVEN_1T="324 64"
SEVEN_3T="389 62"

e2e_init
DISK="$E2E_TMP/files/disk"
mkdir -p "$DISK"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=64k tmpfs "$DISK" 2>/dev/null; then
    log "SKIP: a small file system can be mounted only by root"
    exit 77
fi
trap 'status=$?; umount -l "$DISK" 2>/dev/null; (exit $status); e2e_cleanup' EXIT
DESIGN="$DISK/design.txt"

# Runs the File menu's Save item by keys, as a user would: Open, the recent designs, Save.
save_from_menu() {
    e2e_click_window "$MAIN_WIN" 20 $((MENU_H / 2))
    sleep 0.5
    e2e_key Down Down Down Return
}

# Types a full path into the file dialog's name box and confirms it with Enter.
answer_save_dialog() {
    local path=$1 dialog
    e2e_wait_window '^Сохранить как$' 15
    dialog=$WINDOW
    e2e_focus "$dialog"
    e2e_key ctrl+a
    e2e_type "$path"
    e2e_key Return
}

# The file dialog asks before it replaces a file, in a box of the same title; Alt+Д is its «Да».
confirm_replace() {
    local dialog=$1 id
    e2e_deadline 10
    while e2e_in_time; do
        for id in $(xdotool search --onlyvisible --name '^Сохранить как$' 2>/dev/null); do
            if [ "$id" != "$dialog" ]; then
                e2e_focus "$id"
                e2e_screenshot replace-prompt >/dev/null
                e2e_answer "$id" alt+Cyrillic_de
                return 0
            fi
        done
        sleep 0.1
    done
    fail "the file dialog did not ask before replacing the file"
}

e2e_launch "$1"

e2e_click_client 196 300
e2e_click_client $SEVEN_3T
e2e_expect_client_pixel $SEVEN_3T $RED "seven-cell 3T after a red fill"
save_from_menu
answer_save_dialog "$DESIGN"
e2e_wait_file "$DESIGN" 20
e2e_wait_window_name "$MAIN_WIN" "Tovrila - design" 10
cp "$DESIGN" "$E2E_TMP/files/before.txt"
log "first save: $(wc -c <"$DESIGN") bytes"

# A change, then the disk fills up.
e2e_click_client $SEVEN_1T
e2e_expect_client_pixel $SEVEN_1T $RED "seven-cell 1T after a red fill"
cat /dev/zero >"$DISK/filler" 2>/dev/null
log "disk filled: $(df -k "$DISK" | tail -n 1)"

# Exit asks whether to save; Yes (the default button) saves into the same file.
e2e_click_client 612 192
e2e_wait_window '^Предупреждение$' 10
PROMPT=$WINDOW
e2e_focus "$PROMPT"
e2e_key Return
answer_save_dialog "$DESIGN"
SAVE_DIALOG=$WINDOW
confirm_replace "$SAVE_DIALOG"

e2e_wait_window '^Не удается открыть файл!$' 15
ERROR_BOX=$WINDOW
log "error box shown"
e2e_screenshot error-box >/dev/null
e2e_focus "$ERROR_BOX"
e2e_key Return
e2e_wait_window_gone "$ERROR_BOX" 10

sleep 1
e2e_app_gone && fail "the program ended after a save that failed"
e2e_window_hidden "$MAIN_WIN" && fail "the main window is gone after a save that failed"
log "ok: the program stays open"
e2e_wait_window_name "$MAIN_WIN" "Tovrila - design*" 5
cmp "$E2E_TMP/files/before.txt" "$DESIGN" || fail "the failed save changed the old file"
log "ok: the old file keeps its $(wc -c <"$DESIGN") bytes"
LEFT=$(find "$DISK" -mindepth 1 ! -name design.txt ! -name filler -print)
[ -z "$LEFT" ] || fail "the failed save left files behind: $LEFT"
e2e_expect_client_pixel $SEVEN_1T $RED "seven-cell 1T still red"

# The design is still marked as changed: the next Exit asks again; No ends the program. The pointer
# still rests where the first click on Exit left it, and a move to the same point never reports.
e2e_click_client 605 190
e2e_wait_window '^Предупреждение$' 10
e2e_geometry "$WINDOW"
e2e_click_window "$WINDOW" $((WIN_W - 45)) $((WIN_H - 23))
e2e_wait_app_exit 20
cmp "$E2E_TMP/files/before.txt" "$DESIGN" || fail "the old file changed at the end"
log "PASS"

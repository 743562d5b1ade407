#!/bin/bash
# Saves a design as canopy.txt, then as canopy.txt.backup, changes it and saves it as canopy.txt again,
# all through the File menu and the file dialog: the backup, and every other file a user keeps beside
# the design, must come through the last save byte for byte, while what a killed save of the program
# left there is removed.
# Usage: save_beside_backup.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

RED=215,0,24
SEVEN_1T="324 64"
SEVEN_3T="389 62"

# Runs the File menu's Save item by keys, as a user would: Open, the recent designs, Save.
save_from_menu() {
    e2e_click_window "$MAIN_WIN" 20 $((MENU_H / 2))
    sleep 0.5
    e2e_key Down Down Down Return
}

# Types a full path into the file dialog's name box and confirms it with Enter; with "replace", also
# answers «Да» to the dialog's question whether the file is to be replaced.
save_as() {
    local path=$1 replace=${2:-} dialog id
    save_from_menu
    e2e_wait_window '^Сохранить как$' 15
    dialog=$WINDOW
    e2e_focus "$dialog"
    e2e_key ctrl+a
    e2e_type "$path"
    e2e_key Return
    if [ "$replace" = replace ]; then
        e2e_deadline 10
        while e2e_in_time; do
            for id in $(xdotool search --onlyvisible --name '^Сохранить как$' 2>/dev/null); do
                if [ "$id" != "$dialog" ]; then
                    e2e_answer "$id" alt+Cyrillic_de
                    e2e_wait_window_gone "$dialog" 10
                    return 0
                fi
            done
            sleep 0.1
        done
        fail "the file dialog did not ask before replacing $path"
    fi
    e2e_wait_window_gone "$dialog" 10
}

e2e_init
FOLDER="$E2E_TMP/files"
DESIGN="$FOLDER/canopy.txt"
BACKUP="$FOLDER/canopy.txt.backup"
# A user's older copies under names an earlier rule took for leftovers, and what a save killed before
# its rename left: the program's own name with the pid of a process that is gone.
for suffix in v00001 ZZZZZZ 202603; do
    printf '7-cell canopy\r\nName: %s\r\n' "$suffix" >"$FOLDER/canopy.txt.$suffix"
done
sh -c 'exit 0' &
DEAD=$!
wait "$DEAD"
LEFTOVER="$FOLDER/.tovrila-$DEAD-00ab12cd"
printf '7-cell canopy\r\nName: killed\r\n' >"$LEFTOVER"
mkdir "$E2E_TMP/kept"
cp -p "$FOLDER"/canopy.txt.* "$E2E_TMP/kept/"

e2e_launch "$1"
e2e_click_client 196 300
e2e_click_client $SEVEN_3T
e2e_expect_client_pixel $SEVEN_3T $RED "seven-cell 3T after a red fill"
save_as "$DESIGN"
e2e_wait_file "$DESIGN" 20
save_as "$BACKUP"
e2e_wait_file "$BACKUP" 20
e2e_wait_window_name "$MAIN_WIN" "Tovrila - canopy.txt" 10
cmp "$DESIGN" "$BACKUP" || fail "the backup is not the design saved first"
cp "$BACKUP" "$E2E_TMP/kept/"
log "saved canopy.txt and canopy.txt.backup: $(wc -c <"$BACKUP") bytes each"

e2e_click_client $SEVEN_1T
e2e_expect_client_pixel $SEVEN_1T $RED "seven-cell 1T after a red fill"
save_as "$DESIGN" replace
e2e_wait_window_name "$MAIN_WIN" "Tovrila - canopy" 10
e2e_screenshot after-last-save >/dev/null
grep -q '^1T: RED' "$DESIGN" || fail "the last save did not reach canopy.txt"

for kept in "$E2E_TMP"/kept/*; do
    name=$(basename "$kept")
    cmp "$kept" "$FOLDER/$name" || fail "$name did not come through the save whole"
done
log "ok: the backup and the user's other files are as they were"
[ -e "$LEFTOVER" ] && fail "the leftover of a killed save is still there"
LEFT=$(cd "$FOLDER" && ls -A | grep -v -x -e canopy.txt -e canopy.txt.backup -e 'canopy.txt.[vZ2][0-9Z]*')
[ -z "$LEFT" ] || fail "the saves left other files behind: $LEFT"
log "ok: the leftover is gone and nothing else was added"
# Saved, so Exit ends the program without asking.
e2e_click_client 612 192
e2e_wait_app_exit 20
log "PASS"

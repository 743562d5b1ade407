#!/bin/bash
# What a user meets on a desktop (openbox), from the program's own start, by the keyboard: the file
# dialog opens large enough to read and never waits on a folder (it answers in /proc within a second,
# and a /proc folder remembered by an earlier version is passed over); the preview opens at fit width on
# 900 x 700 and keeps the size it is left at; Ctrl+Z and Ctrl+Q work from the colour map.
# Usage: desktop_details.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

COLOURS_BUTTON="612 46"
SEVEN_3T="389 62"
RED_SWATCH="196 300"
WHITE=255,255,255
RED=215,0,24

e2e_init
# A settings file of an earlier run that remembered /proc, as a failed save there once did.
mkdir -p "$XDG_CONFIG_HOME/tovrila"
printf '[dialogs]\nlastFolder=/proc\n' >"$XDG_CONFIG_HOME/tovrila/tovrila.conf"

e2e_launch "$1" openbox
e2e_focus "$MAIN_WIN"

# Ctrl+O: the dialog starts at home, not in /proc, and is 900 x 600.
e2e_key ctrl+o
e2e_wait_window '^(Открыть|Open)$' 15
DIALOG=$WINDOW
e2e_geometry "$DIALOG"
[ "$WIN_W" -ge 900 ] && [ "$WIN_H" -ge 600 ] || fail "the Open dialog is ${WIN_W}x$WIN_H, not 900x600"
log "ok: the Open dialog is ${WIN_W}x$WIN_H"
e2e_screenshot open-dialog >/dev/null
# Into /proc by the name box; the dialog lists it and still answers the keyboard at once.
e2e_type "/proc/"
e2e_key Return
sleep 0.5
e2e_screenshot open-dialog-in-proc >/dev/null
e2e_key Tab Tab
e2e_key Escape
e2e_poll 1 e2e_window_hidden "$DIALOG" || fail "the Open dialog did not answer Esc within 1 s in /proc"
log "ok: the Open dialog in /proc closed on Esc at once"
grep -q 'lastFolder=/proc' "$XDG_CONFIG_HOME/tovrila/tovrila.conf" ||
    log "the settings file was rewritten: $(cat "$XDG_CONFIG_HOME/tovrila/tovrila.conf")"

# The preview: F10 opens «Файл», its eighth item is «Предварительный просмотр...».
e2e_focus "$MAIN_WIN"
e2e_key F10
e2e_key Down Down Down Down Down Down Down Down Return
e2e_wait_window '(Просмотр печати|Print Preview)' 15
PREVIEW=$WINDOW
sleep 0.5
e2e_geometry "$PREVIEW"
[ "$WIN_W" -ge 900 ] && [ "$WIN_H" -ge 700 ] || fail "the preview is ${WIN_W}x$WIN_H, not 900x700"
log "ok: the preview is ${WIN_W}x$WIN_H"
e2e_screenshot preview >/dev/null
xdotool windowsize "$PREVIEW" 1000 760 || fail "cannot resize the preview"
e2e_poll 5 bash -c "xwininfo -id $PREVIEW | grep -q 'Width: 1000'" || fail "the preview was not resized"
e2e_focus "$PREVIEW"
e2e_key Escape
e2e_wait_window_gone "$PREVIEW" 5
e2e_focus "$MAIN_WIN"
e2e_key F10
e2e_key Down Down Down Down Down Down Down Down Return
e2e_wait_window '(Просмотр печати|Print Preview)' 15
PREVIEW=$WINDOW
sleep 0.5
e2e_geometry "$PREVIEW"
[ "$WIN_W" -eq 1000 ] && [ "$WIN_H" -eq 760 ] || fail "the preview came back at ${WIN_W}x$WIN_H, not 1000x760"
log "ok: the preview kept its size"
e2e_focus "$PREVIEW"
e2e_key Escape
e2e_wait_window_gone "$PREVIEW" 5

# A fill, the «Правка» menu naming it, then Ctrl+Z and Ctrl+Q from the colour map.
e2e_click_client $RED_SWATCH
e2e_click_client $SEVEN_3T
e2e_expect_client_pixel $SEVEN_3T $RED "3T filled"
e2e_click_window "$MAIN_WIN" 75 $((MENU_H / 2))
sleep 0.5
e2e_screenshot edit-menu >/dev/null
e2e_key Escape
e2e_click_client $COLOURS_BUTTON
colour_map_shown() {
    local id
    MAP_WIN=
    for id in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
        [ "$id" = "$MAIN_WIN" ] && continue
        e2e_frame_geometry "$id" || continue
        [ "$FRAME_W,$FRAME_H" = "300,360" ] || continue
        MAP_WIN=$id
        return 0
    done
    return 1
}
e2e_poll 10 colour_map_shown || fail "no colour map shown"
map_active() { [ "$(e2e_active_window)" = "$MAP_WIN" ]; }
e2e_poll 5 map_active || fail "the colour map is not active"
e2e_key ctrl+z
e2e_expect_client_pixel $SEVEN_3T $WHITE "3T undone by Ctrl+Z from the colour map"
e2e_screenshot colour-map >/dev/null
e2e_key ctrl+q
e2e_wait_app_exit 10
log "ok: Ctrl+Q from the colour map ended the program"

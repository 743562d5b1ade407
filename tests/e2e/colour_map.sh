#!/bin/bash
# The colour map under a window manager (openbox), as a user meets it: every Colours command puts its
# outer frame at (100, 100) with 300 x 360 pixels, in front of the main window and active, with an empty
# title; its close box hides it and Colours brings it back. The Options dialog, which blocks the main
# window, blocks nothing of the colour map.
# Usage: colour_map.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

COLOURS_BUTTON="612 46"
OPTIONS_BUTTON="612 111"
EXIT_BUTTON="612 192"

# Sets MAP_WIN to the program's shown window that is neither the main window nor a dialog.
colour_map_shown() {
    local id
    MAP_WIN=
    for id in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
        [ "$id" = "$MAIN_WIN" ] && continue
        [ "$(e2e_window_name "$id")" = "Опции" ] && continue
        e2e_frame_geometry "$id" || continue
        MAP_WIN=$id
        return 0
    done
    return 1
}

at_home() {
    e2e_frame_geometry "$MAP_WIN" && [ "$FRAME_X,$FRAME_Y,$FRAME_W,$FRAME_H" = "100,100,300,360" ]
}
active() { [ "$(e2e_active_window)" = "$1" ]; }
on_top() { [ "$(e2e_stacking | tail -n 1)" = "$1" ]; }

# The checks of one Colours command: where the frame stands, that the map is in front and active.
expect_colour_map_at_home() {
    local what=$1
    e2e_poll 10 colour_map_shown || fail "$what: no colour map shown within 10 s"
    e2e_poll 5 at_home ||
        fail "$what: colour map frame at ($FRAME_X, $FRAME_Y) ${FRAME_W}x$FRAME_H, not (100, 100) 300x360"
    log "ok: $what: colour map frame at (100, 100) 300x360"
    e2e_poll 5 on_top "$MAP_WIN" || fail "$what: the colour map is not in front: $(e2e_stacking | tr '\n' ' ')"
    e2e_poll 5 active "$MAP_WIN" || fail "$what: the colour map is not active (active: $(e2e_active_window))"
    log "ok: $what: the colour map is in front and active"
}

e2e_init
e2e_launch "$1" openbox

e2e_click_client $COLOURS_BUTTON
expect_colour_map_at_home "first Colours command"
e2e_screenshot colour-map-first >/dev/null
# An empty name prints as nothing after the "="; a missing one as "not found".
NAMES=$(xprop -id "$MAP_WIN" _NET_WM_NAME WM_NAME 2>&1 | sed 's/ *$//')
[ "$NAMES" = $'_NET_WM_NAME(UTF8_STRING) =\nWM_NAME(STRING) =' ] || fail "the colour map's title is not empty: $NAMES"
log "ok: the colour map's title is empty"
FIRST_MAP=$MAP_WIN

# Moved away and closed by its close box, it comes back home on the next Colours command.
xdotool windowmove "$MAP_WIN" 500 400 || fail "cannot move the colour map"
e2e_close_window "$MAP_WIN"
e2e_wait_window_gone "$MAP_WIN" 10
log "ok: the close box hid the colour map"
e2e_click_client $COLOURS_BUTTON
expect_colour_map_at_home "second Colours command"
[ "$MAP_WIN" = "$FIRST_MAP" ] || fail "the second Colours command showed another window"

# Covered by the main window, the map comes to the front again.
e2e_click_client 600 300
e2e_poll 5 active "$MAIN_WIN" || fail "a click on the main window did not activate it"
e2e_click_client $COLOURS_BUTTON
expect_colour_map_at_home "Colours command over a covered map"

# While the Options dialog blocks the main window, the map can be activated and closed.
e2e_click_client $OPTIONS_BUTTON
e2e_wait_window '^Опции$' 10
OPTIONS=$WINDOW
e2e_poll 5 active "$OPTIONS" || fail "the Options dialog is not active"
e2e_screenshot options-and-colour-map >/dev/null
e2e_click_window "$MAP_WIN" 150 200
e2e_poll 5 active "$MAP_WIN" || fail "a click on the colour map did not activate it while Options is open"
log "ok: the colour map takes a click while Options is open"
e2e_close_window "$MAP_WIN"
e2e_wait_window_gone "$MAP_WIN" 10
log "ok: the close box hid the colour map while Options is open"
e2e_focus "$OPTIONS"
e2e_key Escape
e2e_wait_window_gone "$OPTIONS" 10

e2e_click_client $COLOURS_BUTTON
expect_colour_map_at_home "Colours command after Options"
e2e_click_client $EXIT_BUTTON
e2e_wait_app_exit 20
log "PASS"

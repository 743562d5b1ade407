#!/bin/bash
# What a screen reader hears in the real program: with the accessibility bus up, Tab brings the focus to
# the canopy and the palette, and each arrow on them tells the panel or swatch that takes the focus,
# with its tooltip's text; a fill tells the panel's new fabric.
# Usage: screen_reader.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

HEARD=
# Lines of HEARD already matched: each expectation is met by what was told after the one before.
HEARD_SEEN=0

# The first line after the ones seen that is exactly $1; sets HEARD_AT to its number.
heard_after_seen() {
    HEARD_AT=$(tail -n +$((HEARD_SEEN + 1)) "$HEARD" | grep -nxF -m 1 -- "$1" | cut -d: -f1)
    [ -n "$HEARD_AT" ] && HEARD_AT=$((HEARD_SEEN + HEARD_AT))
}

# Waits until the screen reader is told of EVENT DETAIL on a list item named NAME:
# expect_heard EVENT DETAIL NAME WHAT.
expect_heard() {
    e2e_poll 10 heard_after_seen "$1	$2	list item	$3" ||
        fail "$4: '$3' was not told ($1); told: $(tail -n +$((HEARD_SEEN + 1)) "$HEARD" | tail -n 5)"
    HEARD_SEEN=$HEARD_AT
    log "ok: $4: '$3'"
}

expect_focus() { expect_heard object:state-changed:focused 1 "$1" "$2"; }

e2e_init
e2e_start_session_bus
e2e_start_accessibility
HEARD="$E2E_TMP/heard.txt"
# The listener needs the system Python, for which python3-gi installs.
/usr/bin/python3 "$E2E_DIR/atspi_listen.py" >"$HEARD" 2>"$E2E_TMP/listener.log" &
E2E_PIDS+=("$!")
e2e_poll 10 grep -qx listening "$HEARD" || fail "the listener did not start: $(cat "$E2E_TMP/listener.log")"
e2e_launch "$1" openbox
e2e_focus "$MAIN_WIN"

# The tab control, the five buttons and the check box come first; then the canopy, on its first panel.
e2e_key Tab Tab Tab Tab Tab Tab Tab
expect_focus "1T — верхняя панель, секция 1: WHT, белый" "the canopy took the focus"
e2e_key Right
expect_focus "10R — нервюра 10, секция 3: WHT, белый" "Right moved to the rib beside"
e2e_key Right
expect_focus "3T — верхняя панель, секция 3: WHT, белый" "Right moved on to cell 3"

e2e_key Tab
expect_focus "WHT, белый" "the palette took the focus on the fabric in hand"
e2e_key Right Right Right Right Right
expect_focus "RED, красный" "Right moved to red"
e2e_key space
e2e_key shift+Tab
expect_focus "3T — верхняя панель, секция 3: WHT, белый" "the canopy took the focus back"
e2e_key space
e2e_expect_client_pixel 389 62 215,0,24 "3T filled red by Space"
expect_heard object:property-change:accessible-name 0 "3T — верхняя панель, секция 3: RED, красный" \
    "the fill told the panel's new fabric"
e2e_screenshot canopy-focused >/dev/null

e2e_key Escape
e2e_wait_window '^Предупреждение$' 10
# Yes has the focus; No is the next button.
e2e_key Tab space
e2e_wait_app_exit 20

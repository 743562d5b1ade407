#!/bin/bash
# The program on a Wayland desktop: under a private headless sway without XWayland it runs natively (Qt's
# Wayland platform), keeps its client area clean when the compositor has it draw its own decorations and
# then takes them back, colours a panel by pointer events through the compositor, and prints the order form
# through the print dialog to the PDF file the dialog proposes; the form's texts are checked where they
# stand.
# Usage: wayland_print_pdf.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }

APP_ID=org.tovrila.tovrila
RED=215,0,24

# sway refuses to run as root, so as root it runs as nobody, in a runtime folder of its own that the
# test's programs reach by its absolute socket path.
start_sway() {
    local dir="$E2E_TMP/compositor" socket= ipc= as=()
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$E2E_TMP"
        chown nobody:nogroup "$dir"
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    printf 'output HEADLESS-1 resolution 1280x1024 position 0 0\nxwayland disable\n' >"$dir/config"
    chmod 644 "$dir/config"
    "${as[@]}" env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless \
        WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway --config "$dir/config" >"$E2E_TMP/sway.log" 2>&1 &
    local pid=$!
    E2E_PIDS+=("$pid")
    e2e_deadline 15
    while e2e_in_time && kill -0 "$pid" 2>/dev/null; do
        socket=$(find "$dir" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
        ipc=$(find "$dir" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n 1)
        [ -n "$socket" ] && [ -n "$ipc" ] && swaymsg -s "$ipc" -t get_version >/dev/null 2>&1 && break
        socket=
        sleep 0.1
    done
    [ -n "$socket" ] || fail "sway did not start within 15 s: $(tail -n 20 "$E2E_TMP/sway.log")"
    export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc QT_QPA_PLATFORM=wayland
    unset DISPLAY
    log "sway (headless) on $WAYLAND_DISPLAY"
}

# A headless seat has neither pointer nor keyboard. A virtual pointer and a virtual keyboard stay on it
# for the whole test, so the program has both from its start and no event is sent before it listens;
# each wtype run then types at once through the keyboard the program already has.
start_input() {
    coproc POINTER { exec python3 "$E2E_DIR/wayland_pointer.py" 1280 1024 2>"$E2E_TMP/pointer.log"; }
    E2E_PIDS+=("$POINTER_PID")
    local answer=
    read -r -t 10 -u "${POINTER[0]}" answer
    [ "$answer" = ready ] || fail "no virtual pointer: $(cat "$E2E_TMP/pointer.log")"
    wtype -s 600000 >"$E2E_TMP/wtype.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_poll 10 seat_has 3 || fail "the seat has no pointer and keyboard: $(swaymsg -t get_seats; cat "$E2E_TMP/wtype.log")"
}

seat_has() { swaymsg -t get_seats 2>/dev/null | grep -q "\"capabilities\": $1,"; }

pointer() {
    local answer=
    echo "$*" >&"${POINTER[1]}" && read -r -t 10 -u "${POINTER[0]}" answer && [ "$answer" = ok ] ||
        fail "the virtual pointer did not take '$*': $(cat "$E2E_TMP/pointer.log")"
}

# Clicks a screen point, then parks the pointer in the screen's corner: the compositor draws the pointer
# into the picture the test reads.
click_screen() {
    pointer move "$1" "$2"
    pointer click
    pointer move 1279 1023
}

# Sets VIEW_X, VIEW_Y, VIEW_W, VIEW_H to the surface of the program's shown window named NAME, in screen
# pixels; returns 1 while there is none. A new window is placed once sway has given it its title bar: until
# the window has taken sway's decorations, it stands a title bar higher.
find_view() {
    local found
    found=$(swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if (node.get("app_id") == sys.argv[1] and node.get("name") == sys.argv[2] and node.get("visible")
            and node.get("border") == "normal"):
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
        break
' "$APP_ID" "$1")
    [ -n "$found" ] || return 1
    read -r VIEW_X VIEW_Y VIEW_W VIEW_H <<<"$found"
}

wait_view() {
    e2e_poll "${2:-20}" find_view "$1" || fail "no window named '$1' within ${2:-20} s: $(cat "$E2E_TMP/app.log")"
}

# The main window's surface is the menu bar over the client area, as wide as the client area.
main_window_shown() {
    find_view Tovrila && [ "$VIEW_W" -eq "$CLIENT_W" ] && [ "$VIEW_H" -gt "$CLIENT_H" ] || return 1
    CLIENT_X=$VIEW_X
    CLIENT_Y=$((VIEW_Y + VIEW_H - CLIENT_H))
}

# The screen's pixels of a rectangle as a binary PPM on stdout: grab X Y W H.
grab() { grim -g "$1,$2 $3x$4" -t ppm - 2>/dev/null; }

pixel_of() {
    grab $((CLIENT_X + $1)) $((CLIENT_Y + $2)) 1 1 | tail -c 3 | od -An -tu1 | awk '{ print $1 "," $2 "," $3 }'
}

expect_client_pixel() {
    local got=
    e2e_deadline 10
    while e2e_in_time; do
        got=$(pixel_of "$1" "$2")
        [ "$got" = "$3" ] && { log "ok: $4 at client ($1, $2) is ($got)"; return 0; }
        sleep 0.1
    done
    fail "$4: client pixel ($1, $2) is ($got), expected ($3)"
}

client_matches() { grab "$CLIENT_X" "$CLIENT_Y" "$CLIENT_W" "$CLIENT_H" | cmp -s - "$1"; }

click_client() { click_screen $((CLIENT_X + $1)) $((CLIENT_Y + $2)); }
click_view() { click_screen $((VIEW_X + $1)) $((VIEW_Y + $2)); }

# The decorations of the main window: sway's own (normal) or the ones Qt draws (csd), once sway shows them.
set_border() {
    swaymsg -q "[app_id=$APP_ID title=^Tovrila\$] border $1" || fail "sway cannot set the border to $1"
    e2e_poll 10 border_is "$1" || fail "the main window did not take the border $1 within 10 s"
}

border_is() {
    swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("app_id") == sys.argv[1] and node.get("name") == "Tovrila":
        own = node["window_rect"]["width"] > node["geometry"]["width"]
        sys.exit(0 if node["border"] == sys.argv[2] and own == (sys.argv[2] == "csd") else 1)
sys.exit(1)
' "$APP_ID" "$1"
}

# The shots of the test, the one of a failure too, are taken from the compositor.
e2e_screenshot() {
    E2E_SHOT_INDEX=$((E2E_SHOT_INDEX + 1))
    local file
    file=$(printf '%s/shots/%02d-%s.png' "$E2E_TMP" "$E2E_SHOT_INDEX" "$1")
    grim "$file" 2>/dev/null || return 1
    echo "$file"
}

shoot() { e2e_screenshot "$1" >/dev/null || true; }

pdf_complete() { [ -s "$1" ] && tail -c 32 "$1" | grep -q '%%EOF'; }

e2e_init
start_sway
start_input
e2e_start_app "$1"
e2e_poll 20 main_window_shown || fail "no main window under sway within 20 s: $(cat "$E2E_TMP/app.log")"
log "main window at ($VIEW_X, $VIEW_Y) ${VIEW_W}x$VIEW_H, client origin ($CLIENT_X, $CLIENT_Y)"
expect_client_pixel 196 300 $RED "red swatch of the palette"

# Decorations drawn by Qt and back to sway's: the client area shows what it showed before, with nothing of
# the title bar Qt drew meanwhile left in it.
grab "$CLIENT_X" "$CLIENT_Y" "$CLIENT_W" "$CLIENT_H" >"$E2E_TMP/client-before.ppm"
set_border csd
shoot own-decorations
set_border normal
e2e_poll 20 main_window_shown || fail "the main window is gone after its decorations changed"
e2e_poll 5 client_matches "$E2E_TMP/client-before.ppm" ||
    fail "the client area differs from before the decorations changed (see the shots)"
log "ok: the client area is as before after the decorations changed"

# Colour 1T red with the pointer.
click_client 196 300
click_client 324 64
expect_client_pixel 324 64 $RED "seven-cell 1T after a red fill"

# Ctrl+P, and Print at once: the dialog proposes Canopy.pdf in the home folder.
FORM="$HOME/Canopy.pdf"
wtype -M ctrl p -m ctrl || fail "wtype cannot press Ctrl+P"
wait_view 'Печать'
shoot print-dialog
FIRST_SECOND=$(date +%s)
wtype -k Return || fail "wtype cannot press Return"
e2e_poll 30 pdf_complete "$FORM" || fail "no complete PDF at $FORM within 30 s: $(cat "$E2E_TMP/app.log")"
LAST_SECOND=$(date +%s)
log "ok: the form was printed to the proposed $FORM ($(wc -c <"$FORM") bytes)"
shoot printed

{
    printf '[details]\nCANOPY: ___________________ \nSIZE: _____\nLINKS: _________________\nLINES: _________________\n'
    printf '[panels]\n'
    for name in "${SEVEN_PANELS[@]}"; do
        [ "$name" = 1T ] && code=RED || code=WHT
        printf '%s: %3s\n' "$name" "$code"
    done
    printf '[comment]\n'
} >"$E2E_TMP/files/expected-form.txt"
pdftotext -bbox "$FORM" "$E2E_TMP/files/form.html" || fail "pdftotext cannot read the form"
# The form is the first page; the print dialog's box for the canopy's picture is on at first, so the
# picture page follows it.
python3 "$E2E_DIR/check_form.py" "$FORM" "$E2E_TMP/files/form.html" "$E2E_TMP/files/expected-form.txt" \
    "$FIRST_SECOND" "$LAST_SECOND" 2 || fail "the form printed under Wayland is not as it must be"
expect_client_pixel 324 64 $RED "seven-cell 1T after printing"

# Quit, and No to the save prompt: No is the rightmost button of the box.
wtype -M ctrl q -m ctrl || fail "wtype cannot press Ctrl+Q"
wait_view 'Предупреждение' 10
click_view $((VIEW_W - 45)) $((VIEW_H - 23))
e2e_wait_app_exit 20
log "PASS"

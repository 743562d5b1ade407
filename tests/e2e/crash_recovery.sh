#!/bin/bash
# Crash recovery in the real program under openbox. A run that is killed (kill -9) leaves its recovery
# copy, private in a private folder; the next start offers it, naming the design and the time of the
# copy, and Yes brings back both canopies with their files and the order details byte for byte, as
# saving them shows; No removes the copy; 2,000 copies make one offer, whose «Удалить все» removes them
# all; a normal Exit leaves none; two programs at once keep a copy each; a folder that is a link gets
# no copy and one line on the error output; and a recovery copy that cannot be written changes nothing
# the user sees.
# Usage: crash_recovery.sh TOVRILA_BINARY
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TOVRILA_BINARY" >&2; exit 2; }
BINARY=$1

RED=215,0,24
SEVEN_1T="324 64"
SEVEN_3T="389 62"
NINE_1T="328 61"

# The nine-cell panel table in its order.
NINE_PANELS=(1T 2T 3T 4T 5T 6T 7T 8T 9T 1B 2B 3B 4B 5B 6B 7B 8B 9B
    " 1R" " 2R" " 3R" " 4R" " 5R" " 6R" " 7R" " 8R" " 9R" 10R 11R 12R 13R 14R 15R 16R 17R 18R 19R 1S 2S SL)

e2e_init
STATE="$XDG_STATE_HOME/tovrila"
FILES="$E2E_TMP/files"

copies_of() { find "$STATE" -maxdepth 1 -name "recovery-$1-*" 2>/dev/null; }
no_copies() { [ -z "$(find "$STATE" -mindepth 1 2>/dev/null)" ]; }
# The copy of the process holds unsaved work of both kinds.
copy_holds_both() {
    local copy
    copy=$(copies_of "$1")
    [ -n "$copy" ] && grep -qx 'unsaved 1 1' "$copy"
}

# Waits for the shown main window of the process with the pid and sets MAIN_WIN and the client origin.
wait_main_window_of() {
    local pid=$1 id
    MAIN_WIN=
    e2e_deadline 20
    while e2e_in_time && [ -z "$MAIN_WIN" ]; do
        for id in $(xdotool search --onlyvisible --pid "$pid" --name '^Tovrila' 2>/dev/null); do
            e2e_try_geometry "$id" || continue
            [ "$WIN_W" -eq "$CLIENT_W" ] && [ "$WIN_H" -gt "$CLIENT_H" ] && MAIN_WIN=$id
        done
        sleep 0.1
    done
    [ -n "$MAIN_WIN" ] || fail "no main window of process $pid within 20 s"
    e2e_client_origin "$MAIN_WIN"
}

# Starts the program once more on the same display, with the same home.
start_again() {
    e2e_start_app "$BINARY"
    wait_main_window_of "$E2E_APP_PID"
}

# What a screen reader finds in the shown window of the name: its labels and buttons (atspi_texts.py).
window_texts() {
    /usr/bin/python3 "$E2E_DIR/atspi_texts.py" "$1" 2>>"$E2E_TMP/atspi.log"
}

# Waits for the recovery offer and sets OFFER to its window and OFFER_TEXTS to what it shows.
wait_offer() {
    e2e_wait_window '^Восстановление$' 20
    OFFER=$WINDOW
    OFFER_TEXTS=
    e2e_deadline 10
    while e2e_in_time; do
        OFFER_TEXTS=$(window_texts "Восстановление") && grep -q '^label' <<<"$OFFER_TEXTS" && return 0
        sleep 0.2
    done
    fail "the screen reader finds nothing in the recovery offer: $(cat "$E2E_TMP/atspi.log")"
}

# Clicks the offer's button of that name, where the screen reader says it stands.
click_offer_button() {
    local x y w h
    read -r x y w h < <(awk -F '\t' -v name="$1" '$1 == "button" && $2 == name { print $3 }' <<<"$OFFER_TEXTS")
    [ -n "$h" ] || fail "no button «$1» in the offer: $OFFER_TEXTS"
    e2e_click_screen $((x + w / 2)) $((y + h / 2))
}

# The label of the offer with the text, exactly.
offer_says() { grep -qxF "label	$1" <<<"$OFFER_TEXTS"; }

# The offer's time of the copy: HH:MM of its written line.
copy_time() { date -d "@$(sed -n 's/^written //p' "$1")" +%H:%M; }

# Clicks a message box's rightmost button, where No stands.
answer_no() {
    e2e_geometry "$1"
    e2e_click_window "$1" $((WIN_W - 45)) $((WIN_H - 23))
}

# Answers the save prompt with Yes (its default button) and the Save dialog with the path.
save_from_prompt() {
    local path=$1 dialog
    e2e_wait_window '^Предупреждение$' 10
    e2e_focus "$WINDOW"
    e2e_key Return
    e2e_wait_window '^Сохранить как$' 15
    dialog=$WINDOW
    e2e_focus "$dialog"
    e2e_key ctrl+a
    e2e_type "$path"
    e2e_key Return
    e2e_wait_window_gone "$dialog" 15
    e2e_wait_file "$path" 10
}

# The expected files: the reference the seven-cell canopy was saved to before its last change, with
# that change (1T red); the nine-cell canopy with the same order details and its 1T red.
expected_designs() {
    python3 - "$1" "$2" "$3" "${NINE_PANELS[@]}" <<'EOF'
import sys
ref, seven, nine, panels = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
data = open(ref, 'rb').read()
assert b'\r\n1T: WHT\r\n' in data
open(seven, 'wb').write(data.replace(b'\r\n1T: WHT\r\n', b'\r\n1T: RED\r\n'))
header = data[data.index(b'\r\n') + 2:data.index(b'\r\n\r\n  Top:\r\n') + 2]
out = b'9-cell canopy\r\n' + header + b'\r\n  Top:\r\n'
groups = {'1B': 'Bottom', ' 1R': 'Ribs', '1S': 'Stabilizers', 'SL': 'Slider'}
for name in panels:
    if name in groups:
        out += b'\r\n  ' + groups[name].encode() + b':\r\n'
    out += ('%s: %3s\r\n' % (name, 'RED' if name == '1T' else 'WHT')).encode()
open(nine, 'wb').write(out)
EOF
}

# GLib reads the desktop's list of recent files with the saved designs in it, as GNOME's file chooser.
check_recent_list() {
    python3 - "$XDG_DATA_HOME/recently-used.xbel" "$@" <<'EOF'
import ctypes, sys, urllib.parse
glib = ctypes.CDLL("libglib-2.0.so.0")
glib.g_bookmark_file_new.restype = ctypes.c_void_p
glib.g_bookmark_file_load_from_file.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p]
glib.g_bookmark_file_get_mime_type.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p]
glib.g_bookmark_file_get_mime_type.restype = ctypes.c_char_p
bookmarks = glib.g_bookmark_file_new()
if not glib.g_bookmark_file_load_from_file(bookmarks, sys.argv[1].encode(), None):
    sys.exit("GLib cannot read " + sys.argv[1])
for path in sys.argv[2:]:
    uri = 'file://' + urllib.parse.quote(path)
    mime = glib.g_bookmark_file_get_mime_type(bookmarks, uri.encode(), None)
    if mime != b'application/x-tovrila-design':
        sys.exit('%s: %r' % (uri, mime))
EOF
}

e2e_start_xvfb
e2e_start_session_bus
e2e_start_accessibility
e2e_start_openbox

# 1. Work in progress: the seven-cell canopy with order details, saved once and changed again; the
# nine-cell canopy coloured. Then the program is killed.
start_again
FIRST=$E2E_APP_PID
e2e_expect_client_pixel 196 300 $RED "red swatch of the palette" 20
e2e_click_client 196 300
e2e_click_client $SEVEN_3T
e2e_expect_client_pixel $SEVEN_3T $RED "seven-cell 3T after a red fill"
e2e_click_client 612 111
e2e_wait_window '^Опции$' 10
OPTIONS=$WINDOW
e2e_focus "$OPTIONS"
e2e_click_window "$OPTIONS" 135 21
e2e_type "arcwing7"
e2e_click_window "$OPTIONS" 279 21
e2e_type "170"
e2e_click_window "$OPTIONS" 300 100
e2e_type "two"
e2e_key Return
e2e_type "lines"
e2e_click_window "$OPTIONS" 232 169
e2e_wait_window_gone "$OPTIONS" 10
REF="$FILES/reference.txt"
e2e_click_client 612 192
save_from_prompt "$REF" # Exit asks, saves, and ends the run normally: no copy is left.
e2e_wait_app_exit 20
no_copies || fail "a normal Exit left a recovery copy: $(ls -A "$STATE")"
log "ok: a normal Exit leaves no recovery copy"

start_again
FIRST=$E2E_APP_PID
e2e_expect_client_pixel 196 300 $RED "red swatch of the palette" 20
# Opened through Open, which asks nothing: the design was saved.
e2e_focus "$MAIN_WIN"
e2e_key ctrl+o
e2e_wait_window '^Открыть$' 15
e2e_focus "$WINDOW"
e2e_key ctrl+a
e2e_type "$REF"
e2e_key Return
e2e_wait_window_name "$MAIN_WIN" "Tovrila - reference" 15
e2e_click_client 196 300
e2e_click_client $SEVEN_1T
e2e_expect_client_pixel $SEVEN_1T $RED "seven-cell 1T after a red fill"
e2e_wait_window_name "$MAIN_WIN" "Tovrila - reference*" 10
e2e_click_client 140 22
e2e_click_client $NINE_1T
e2e_expect_client_pixel $NINE_1T $RED "nine-cell 1T after a red fill"
e2e_wait_window_name "$MAIN_WIN" "Tovrila*" 10
e2e_poll 20 copy_holds_both "$FIRST" || fail "no recovery copy of both canopies within 20 s: $(ls -A "$STATE" 2>&1)"
log "ok: recovery copy $(basename "$(copies_of "$FIRST")") holds both canopies"
kill -9 "$FIRST"
wait "$FIRST" 2>/dev/null
e2e_poll 10 e2e_app_gone || fail "the killed program is still there"
[ -n "$(copies_of "$FIRST")" ] || fail "the killed run's copy is gone"

[ "$(stat -c %a "$STATE")" = 700 ] || fail "the folder of the copies is $(stat -c %a "$STATE"), not 700"
[ "$(stat -c %a "$(copies_of "$FIRST")")" = 600 ] || fail "the copy is $(stat -c %a "$(copies_of "$FIRST")"), not 600"
log "ok: the copy is 0600 in a folder of 0700"
grep -qxF "$REF" "$(copies_of "$FIRST")" || fail "the copy does not name the seven-cell canopy's file"
WHEN=$(copy_time "$(copies_of "$FIRST")")

# 2. The next start offers the copy, naming the seven-cell canopy's file (the nine-cell one, shown, has
# none) and the time of the copy. Esc does not answer it, nor lose it; Yes takes it.
e2e_start_app "$BINARY"
SECOND=$E2E_APP_PID
wait_offer
e2e_screenshot recovery-offer >/dev/null
offer_says "Восстановить несохранённый рисунок «reference» от $WHEN?" ||
    fail "the offer does not name the design and its time: $OFFER_TEXTS"
[ "$(grep -c '^button' <<<"$OFFER_TEXTS")" -eq 2 ] || fail "the offer of one copy has other buttons: $OFFER_TEXTS"
log "ok: the offer names the design and the time: $(grep '^label' <<<"$OFFER_TEXTS" | cut -f 2 | tr '\n' ' ')"
e2e_focus "$OFFER"
e2e_key Escape
sleep 1
e2e_window_hidden "$OFFER" && fail "Esc closed the recovery offer"
[ -n "$(copies_of "$FIRST")" ] || fail "Esc removed the recovery copy"
log "ok: Esc leaves the offer and the copy"
e2e_key Return
e2e_wait_window_gone "$OFFER" 10
wait_main_window_of "$SECOND"
e2e_wait_window_name "$MAIN_WIN" "Tovrila*" 10
e2e_expect_client_pixel $NINE_1T $RED "nine-cell 1T brought back"
e2e_screenshot recovered >/dev/null
e2e_click_client 50 22
e2e_expect_client_pixel $SEVEN_1T $RED "seven-cell 1T brought back"
e2e_expect_client_pixel $SEVEN_3T $RED "seven-cell 3T brought back"
# The seven-cell canopy comes back with its file, still unsaved.
e2e_wait_window_name "$MAIN_WIN" "Tovrila - reference*" 10
log "ok: the caption names the recovered canopy's file"
[ -z "$(copies_of "$FIRST")" ] || fail "the taken copy is still there"
[ -n "$(copies_of "$SECOND")" ] || fail "the run that took the copy keeps none of its own"
log "ok: the copy is this run's own now"

# Leaving saves both kinds: the files are what the killed run would have saved.
e2e_click_client 612 192
save_from_prompt "$FILES/seven.txt"
save_from_prompt "$FILES/nine.txt"
e2e_wait_app_exit 20
expected_designs "$REF" "$FILES/expected-seven.txt" "$FILES/expected-nine.txt"
for kind in seven nine; do
    if ! cmp "$FILES/expected-$kind.txt" "$FILES/$kind.txt"; then
        diff <(od -c "$FILES/expected-$kind.txt") <(od -c "$FILES/$kind.txt") | head -n 20 >&2
        fail "the recovered $kind-cell canopy saves other bytes than expected"
    fi
done
log "ok: both canopies and the order details came back byte for byte"
no_copies || fail "a normal Exit left a recovery copy: $(ls -A "$STATE")"
check_recent_list "$REF" "$FILES/seven.txt" "$FILES/nine.txt" || fail "GLib does not list the saved designs"
log "ok: the desktop's recent files list the designs"

# 3. No removes the copy.
start_again
THIRD=$E2E_APP_PID
e2e_expect_client_pixel 196 300 $RED "red swatch of the palette" 20
e2e_click_client 196 300
e2e_click_client $SEVEN_3T
e2e_poll 20 sh -c "ls '$STATE' | grep -q '^recovery-$THIRD-'" || fail "no recovery copy within 20 s"
COPY=$E2E_TMP/third-copy
cp "$(copies_of "$THIRD")" "$COPY"
kill -9 "$THIRD"
wait "$THIRD" 2>/dev/null
e2e_poll 10 e2e_app_gone || fail "the killed program is still there"
e2e_start_app "$BINARY"
wait_offer
offer_says "Восстановить несохранённый рисунок без имени от $(copy_time "$COPY")?" ||
    fail "the offer of a design of no file does not say so: $OFFER_TEXTS"
answer_no "$OFFER"
e2e_wait_window_gone "$OFFER" 10
wait_main_window_of "$E2E_APP_PID"
e2e_wait_window_name "$MAIN_WIN" "Tovrila" 10
no_copies || fail "No left the recovery copy: $(ls -A "$STATE")"
log "ok: No removes the copy"
e2e_click_client 612 192
e2e_wait_app_exit 20

# 4. Two programs at once keep a copy each, and each removes its own at its end.
start_again
ONE=$E2E_APP_PID
ONE_WIN=$MAIN_WIN
e2e_expect_client_pixel 196 300 $RED "red swatch of the first program" 20
e2e_click_client 196 300
e2e_click_client $SEVEN_3T
start_again
TWO=$E2E_APP_PID
e2e_expect_client_pixel 196 300 $RED "red swatch of the second program" 20
e2e_click_client 196 300
e2e_click_client $SEVEN_1T
e2e_poll 20 sh -c "ls '$STATE' | grep -q '^recovery-$ONE-' && ls '$STATE' | grep -q '^recovery-$TWO-'" ||
    fail "the two programs do not keep a copy each: $(ls -A "$STATE")"
log "ok: two programs keep two copies: $(ls "$STATE" | tr '\n' ' ')"
for pid in "$TWO" "$ONE"; do
    wait_main_window_of "$pid"
    e2e_click_client 612 192
    e2e_wait_window '^Предупреждение$' 10
    answer_no "$WINDOW"
    e2e_poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "program $pid did not end"
done
no_copies || fail "the programs left copies: $(ls -A "$STATE")"
log "ok: each program removed its own copy"

# 5. 2,000 copies left behind: one offer, about the newest, and «Удалить все» removes them all.
start_again
MANY=$E2E_APP_PID
e2e_expect_client_pixel 196 300 $RED "red swatch of the palette" 20
e2e_click_client 196 300
e2e_click_client $SEVEN_3T
e2e_poll 20 sh -c "ls '$STATE' | grep -q '^recovery-$MANY-'" || fail "no recovery copy within 20 s"
LEFT=$(copies_of "$MANY")
kill -9 "$MANY"
wait "$MANY" 2>/dev/null
e2e_poll 10 e2e_app_gone || fail "the killed program is still there"
# Copies of as many runs, each a minute older than the last; the killed run's own is the newest.
NOW=$(sed -n 's/^written //p' "$LEFT")
for i in $(seq 1 1999); do
    sed "s/^written .*/written $((NOW - 60 * i))/" "$LEFT" >"$STATE/recovery-$((100000 + i))-0000abcd"
done
chmod 600 "$STATE"/recovery-*
e2e_start_app "$BINARY"
wait_offer
offer_says "Восстановить несохранённый рисунок без имени от $(copy_time "$LEFT")?" ||
    fail "the offer is not about the newest copy: $OFFER_TEXTS"
offer_says "Других несохранённых рисунков: 1999. Они останутся до следующего запуска." ||
    fail "the offer does not tell of the others: $OFFER_TEXTS"
e2e_screenshot many-copies-offer >/dev/null
# Neither Esc nor the close box answers it, «Удалить все» beside Yes and No or not.
e2e_focus "$OFFER"
e2e_key Escape
e2e_close_window "$OFFER"
sleep 1
e2e_window_hidden "$OFFER" && fail "Esc or the close box answered the offer of many copies"
[ "$(ls "$STATE" | grep -c '^recovery-')" -eq 2000 ] || fail "Esc or the close box removed copies"
click_offer_button "Удалить все"
e2e_wait_window_gone "$OFFER" 10
wait_main_window_of "$E2E_APP_PID"
sleep 1
[ -z "$(e2e_find_window '^Восстановление$')" ] || fail "a second offer followed"
e2e_wait_window_name "$MAIN_WIN" "Tovrila" 10
no_copies || fail "«Удалить все» left copies: $(ls -A "$STATE" | head -n 5)"
log "ok: 2,000 copies made one offer, and «Удалить все» removed them all"
e2e_click_client 612 192
e2e_wait_app_exit 20

# 6. A folder of the copies that is a link is not used: no copy, one line on the error output.
rm -rf "$STATE"
mkdir -m 700 "$E2E_TMP/elsewhere"
ln -s "$E2E_TMP/elsewhere" "$STATE"
start_again
LINKED=$E2E_APP_PID
e2e_expect_client_pixel 196 300 $RED "red swatch of the palette" 20
e2e_click_client 196 300
e2e_click_client $SEVEN_3T
e2e_expect_client_pixel $SEVEN_3T $RED "seven-cell 3T after a red fill"
e2e_poll 20 grep -q 'копии для восстановления не сохраняются' "$E2E_TMP/app.log" ||
    fail "nothing said of the linked folder: $(cat "$E2E_TMP/app.log")"
# Longer than the copy's delay, twice.
sleep 5
[ -z "$(ls -A "$E2E_TMP/elsewhere")" ] || fail "a copy was written where the link points: $(ls -A "$E2E_TMP/elsewhere")"
[ "$(grep -c 'копии для восстановления' "$E2E_TMP/app.log")" -eq 1 ] ||
    fail "not one line about the linked folder: $(cat "$E2E_TMP/app.log")"
grep -qxF "tovrila: папка $STATE — ссылка; копии для восстановления не сохраняются" "$E2E_TMP/app.log" ||
    fail "the line does not name the folder: $(cat "$E2E_TMP/app.log")"
log "ok: $(grep 'копии для восстановления' "$E2E_TMP/app.log")"
e2e_click_client 612 192
e2e_wait_window '^Предупреждение$' 10
answer_no "$WINDOW"
e2e_wait_app_exit 20
rm "$STATE"

# 7. A recovery copy that cannot be written: nothing the user sees changes.
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$STATE"
    mount -t tmpfs -o size=16k tmpfs "$STATE" || fail "cannot mount a small file system"
    trap 'status=$?; umount -l "$STATE" 2>/dev/null; (exit $status); e2e_cleanup' EXIT
    cat /dev/zero >"$STATE/filler" 2>/dev/null
    log "state folder full: $(df -k "$STATE" | tail -n 1)"
else
    rm -rf "$STATE"
    chmod 500 "$XDG_STATE_HOME"
    log "state folder cannot be made"
fi
start_again
FULL=$E2E_APP_PID
e2e_expect_client_pixel 196 300 $RED "red swatch of the palette" 20
e2e_click_client 196 300
e2e_click_client $SEVEN_3T
e2e_expect_client_pixel $SEVEN_3T $RED "seven-cell 3T after a red fill"
# Long enough for the copy to be tried more than once.
sleep 5
e2e_wait_window_name "$MAIN_WIN" "Tovrila*" 5
for id in $(xdotool search --onlyvisible --pid "$FULL" 2>/dev/null); do
    [ "$id" = "$MAIN_WIN" ] || fail "a window appeared over the full disk: '$(e2e_window_name "$id")'"
done
[ -z "$(ls "$STATE" 2>/dev/null | grep '^recovery-')" ] || fail "a copy was written: $(ls -A "$STATE")"
e2e_screenshot full-disk >/dev/null
log "ok: nothing shows that the copy could not be written"
e2e_click_client 612 192
e2e_wait_window '^Предупреждение$' 10
answer_no "$WINDOW"
e2e_wait_app_exit 20
[ "$(id -u)" -eq 0 ] || chmod 700 "$XDG_STATE_HOME"
log "PASS"

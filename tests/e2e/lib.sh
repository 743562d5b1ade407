# Shared by the end-to-end tests: a private X server, the program under test, windows found by name,
# client points turned into screen points, pixels read off the screen and real input events. Sourced, not run.
#
# Every wait polls every 0.1 s up to a bound and fails the test with a message when the bound passes.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The main window's client area, the surface under the menu bar (451 x 212 dialog units).
CLIENT_W=677
CLIENT_H=345

# The seven-cell panel table in its order: top panels, bottom panels, ribs, stabilizers, slider.
SEVEN_PANELS=(1T 2T 3T 4T 5T 6T 7T 1B 2B 3B 4B 5B 6B 7B
    " 1R" " 2R" " 3R" " 4R" " 5R" " 6R" " 7R" " 8R" " 9R" 10R 11R 12R 13R 14R 15R 1S 2S SL)

E2E_PIDS=()
E2E_XVFB_PID=
E2E_APP_PID=
E2E_TMP=
E2E_SHOT_INDEX=0

log() { printf '[%s] %s\n' "$(date +%H:%M:%S.%N | cut -c1-12)" "$*" >&2; }

fail() {
    log "FAIL: $*"
    e2e_screenshot "failure" >/dev/null 2>&1 || true
    exit 1
}

# The state letter of PID while it is a child of this shell. A child that ended was reaped, and the
# kernel may have given its number to another program since (pids wrap early where pid_max is small):
# a test must never kill or wait on that program, such as the X server of a test running beside it.
e2e_child_state() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    set -- $stat
    [ "${2:-}" = "$$" ] && echo "$1"
}
e2e_our_child() { e2e_child_state "$1" >/dev/null; }
e2e_child_running() {
    local state
    state=$(e2e_child_state "$1") && [ "$state" != Z ]
}

e2e_cleanup() {
    local status=$? pid
    for pid in "${E2E_PIDS[@]}"; do
        e2e_our_child "$pid" && kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ]; then
        if [ "$status" -eq 0 ] && [ -z "${E2E_KEEP:-}" ]; then
            rm -rf "$E2E_TMP"
        else
            log "work files kept in $E2E_TMP"
        fi
    fi
    exit "$status"
}

# A private temporary folder and a private home, so no settings of the user are read or written.
e2e_init() {
    E2E_TMP=$(mktemp -d -t tovrila-e2e.XXXXXX) || { echo "no temporary folder" >&2; exit 1; }
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/config" "$E2E_TMP/cache" "$E2E_TMP/data" "$E2E_TMP/state" \
        "$E2E_TMP/runtime" "$E2E_TMP/shots" "$E2E_TMP/files"
    chmod 700 "$E2E_TMP/runtime"
    export HOME="$E2E_TMP/home"
    export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache"
    export XDG_DATA_HOME="$E2E_TMP/data" XDG_STATE_HOME="$E2E_TMP/state" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    # The program speaks its own Russian whatever the developer's desktop speaks.
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    unset LANGUAGE LC_MESSAGES
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    export QT_ENABLE_HIGHDPI_SCALING=0
    # The print dialog asks a print server for printers; there is none here.
    export CUPS_SERVER=localhost:1
}

# Wall-clock bounds for the polling loops: e2e_deadline SECONDS sets the end, e2e_in_time tells
# whether it is still ahead.
e2e_now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
e2e_deadline() { E2E_DEADLINE=$(($(e2e_now_ms) + $1 * 1000)); }
e2e_in_time() { [ "$(e2e_now_ms)" -lt "$E2E_DEADLINE" ]; }

# Polls a command every 0.1 s until it succeeds or SECONDS have passed: e2e_poll SECONDS COMMAND...
e2e_poll() {
    local seconds=$1 end
    shift
    end=$(($(e2e_now_ms) + seconds * 1000))
    while :; do
        "$@" && return 0
        [ "$(e2e_now_ms)" -lt "$end" ] || return 1
        sleep 0.1
    done
}

e2e_display_up() { xdpyinfo -display "$1" >/dev/null 2>&1; }

# Starts Xvfb on a display it finds free itself and exports DISPLAY. No window manager runs. The server
# writes its display number once it listens, so another test's server can never be mistaken for ours.
e2e_start_xvfb() {
    local fifo="$E2E_TMP/xvfb-display" n= pid
    mkfifo "$fifo" || { echo "cannot make $fifo" >&2; exit 1; }
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -dpi 96 -nocursor 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    read -r -t 20 n <"$fifo" || true
    if [ -z "$n" ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")" >&2
        exit 1
    fi
    E2E_XVFB_PID=$pid
    export DISPLAY=":$n"
    e2e_poll 10 e2e_display_up "$DISPLAY" || { echo "Xvfb on $DISPLAY does not answer" >&2; exit 1; }
    log "Xvfb on $DISPLAY"
}

# A private session bus for the test, and the accessibility bus that screen readers and programs meet
# on, which the session bus starts on the first request for it. Exports DBUS_SESSION_BUS_ADDRESS.
e2e_start_session_bus() {
    local fifo="$E2E_TMP/dbus-address" address=
    mkfifo "$fifo" || fail "cannot make $fifo"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$fifo" >"$E2E_TMP/dbus.log" 2>&1 &
    E2E_PIDS+=("$!")
    read -r -t 10 address <"$fifo" || true
    [ -n "$address" ] || fail "the session bus did not start: $(cat "$E2E_TMP/dbus.log")"
    export DBUS_SESSION_BUS_ADDRESS=$address
    log "session bus at $address"
}

# Starts the accessibility bus and its registry on the session bus, as a desktop with a screen reader
# does, and makes Qt programs speak to it.
e2e_start_accessibility() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$E2E_TMP/at-spi.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_poll 10 e2e_a11y_bus_up || fail "the accessibility bus did not start: $(cat "$E2E_TMP/at-spi.log")"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    unset NO_AT_BRIDGE QT_ACCESSIBILITY
    log "accessibility bus up"
}

e2e_a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}

# Starts openbox on the test's display and waits until it manages windows: it has named itself on the
# root window. Its settings are the private home's, so the system's default configuration holds.
e2e_start_openbox() {
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_poll 10 e2e_wm_running || fail "openbox did not manage $DISPLAY within 10 s: $(cat "$E2E_TMP/openbox.log")"
    log "openbox manages $DISPLAY"
}

e2e_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Sets FRAME_X, FRAME_Y, FRAME_W, FRAME_H to the outer frame of a managed window: its client area
# widened by the window manager's _NET_FRAME_EXTENTS (left, right, top, bottom). Returns 1 while the
# window manager has not framed the window.
e2e_frame_geometry() {
    local l r t b
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
    [ -n "${b:-}" ] || return 1
    e2e_try_geometry "$1" || return 1
    FRAME_X=$((WIN_X - l)) FRAME_Y=$((WIN_Y - t))
    FRAME_W=$((WIN_W + l + r)) FRAME_H=$((WIN_H + t + b))
}

# The window the window manager holds active, in decimal as xdotool gives ids; empty if none.
e2e_active_window() {
    local hex
    hex=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
    [ -n "$hex" ] && echo $((hex))
}

# The managed windows from the bottom of the stack to the top, in decimal.
e2e_stacking() {
    local hex
    for hex in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/^[^#]*#//; s/,/ /g'); do
        echo $((hex))
    done
}

# Asks the window manager to close a window, as its close box does: it sends the window WM_DELETE_WINDOW.
e2e_close_window() {
    wmctrl -i -c "$1" || fail "cannot ask the window manager to close window $1"
}

# Starts the program: e2e_start_app BINARY [ARGUMENT...]. Its output goes to app.log in the work folder.
# E2E_APP_ENV holds what env(1) changes in the program's environment alone (the language it is to
# speak, say), leaving the test's tools as they are.
E2E_APP_ENV=()
e2e_start_app() {
    local binary
    binary=$(realpath -e "$1" 2>/dev/null) && [ -x "$binary" ] || fail "program not found or not executable: $1"
    shift
    (cd "$E2E_TMP/home" && exec env "${E2E_APP_ENV[@]}" "$binary" "$@") >"$E2E_TMP/app.log" 2>&1 &
    E2E_APP_PID=$!
    E2E_PIDS+=("$E2E_APP_PID")
}

e2e_find_window() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# Waits up to SECONDS for a shown window whose name matches the regular expression and sets WINDOW to
# its id: e2e_wait_window PATTERN [SECONDS].
e2e_wait_window() {
    local pattern=$1 seconds=${2:-20} id
    WINDOW=
    e2e_deadline "$seconds"
    while e2e_in_time; do
        id=$(e2e_find_window "$pattern")
        if [ -n "$id" ]; then
            WINDOW=$id
            return 0
        fi
        if [ -n "$E2E_APP_PID" ] && ! e2e_child_running "$E2E_APP_PID"; then
            fail "the program ended while a window named '$pattern' was awaited"
        fi
        sleep 0.1
    done
    fail "no window named '$pattern' appeared within $seconds s"
}

e2e_wait_window_gone() {
    local id=$1 seconds=${2:-20}
    e2e_poll "$seconds" e2e_window_hidden "$id" || fail "window $id still shown after $seconds s"
}

e2e_window_hidden() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Sets WIN_X, WIN_Y, WIN_W, WIN_H to the window's absolute position and size; fails the test when the
# window is gone. e2e_try_geometry returns 1 instead.
e2e_geometry() {
    e2e_try_geometry "$1" || fail "window $1 is gone"
}

e2e_try_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    WIN_X=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    WIN_Y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    WIN_W=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
    WIN_H=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
}

# Sets CLIENT_X, CLIENT_Y to the screen point of client pixel (0, 0) of the main window: the client area
# fills the window's width and lies under the menu bar, at its bottom.
e2e_client_origin() {
    e2e_geometry "$1"
    [ "$WIN_W" -eq "$CLIENT_W" ] || fail "main window is $WIN_W pixels wide, not $CLIENT_W"
    [ "$WIN_H" -gt "$CLIENT_H" ] || fail "main window is $WIN_H pixels high, no room for the menu bar"
    CLIENT_X=$WIN_X
    CLIENT_Y=$((WIN_Y + WIN_H - CLIENT_H))
    MENU_H=$((WIN_H - CLIENT_H))
}

e2e_screenshot() {
    E2E_SHOT_INDEX=$((E2E_SHOT_INDEX + 1))
    local file
    file=$(printf '%s/shots/%02d-%s.png' "$E2E_TMP" "$E2E_SHOT_INDEX" "$1")
    import -window root "$file" 2>/dev/null || return 1
    echo "$file"
}

# Prints the colour of a screen pixel as "R,G,B".
e2e_screen_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

e2e_client_pixel() {
    e2e_screen_pixel $((CLIENT_X + $1)) $((CLIENT_Y + $2))
}

# Waits until client pixel (X, Y) shows R,G,B: e2e_expect_client_pixel X Y R,G,B WHAT [SECONDS].
e2e_expect_client_pixel() {
    local x=$1 y=$2 want=$3 what=$4 seconds=${5:-10} got=
    e2e_deadline "$seconds"
    while e2e_in_time; do
        got=$(e2e_client_pixel "$x" "$y")
        [ "$got" = "$want" ] && { log "ok: $what at client ($x, $y) is ($got)"; return 0; }
        sleep 0.1
    done
    fail "$what: client pixel ($x, $y) is ($got), expected ($want) within $seconds s"
}

# Moves the pointer to a client point and clicks the left button there.
e2e_click_client() {
    e2e_click_screen $((CLIENT_X + $1)) $((CLIENT_Y + $2))
}

e2e_click_screen() {
    # A synchronous move to where the pointer already is waits for a motion that never comes.
    if [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" != "x:$1 y:$2" ]; then
        xdotool mousemove --sync "$1" "$2" || fail "cannot move the pointer to ($1, $2)"
    fi
    xdotool click 1 || fail "cannot click at ($1, $2)"
}

# Clicks a point given relative to a window's top-left corner.
e2e_click_window() {
    e2e_geometry "$1"
    e2e_click_screen $((WIN_X + $2)) $((WIN_Y + $3))
}

# Gives a window the keyboard focus (there is no window manager to do it) and waits until it has it.
e2e_focus() {
    xdotool windowfocus "$1" || fail "cannot focus window $1"
    e2e_poll 5 e2e_has_focus "$1" || fail "window $1 did not get the keyboard focus within 5 s"
}

# Answers a question box: presses KEY in WINDOW until the window goes, for at most SECONDS (10):
# e2e_answer WINDOW KEY [SECONDS]. xdotool presses a key the keyboard map lacks (a Cyrillic letter) by
# mapping a spare key code for the moment, and a program that gets the press before the new map drops
# it; a question still shown is answered again.
e2e_answer() {
    local window=$1 key=$2 seconds=${3:-10} end
    end=$(($(e2e_now_ms) + seconds * 1000))
    while [ "$(e2e_now_ms)" -lt "$end" ]; do
        e2e_window_hidden "$window" && return 0
        xdotool windowfocus "$window" 2>/dev/null
        e2e_poll 2 e2e_has_focus "$window" && xdotool key --delay 50 "$key"
        e2e_poll 2 e2e_window_hidden "$window" && return 0
    done
    fail "window $window still asks after $seconds s of $key"
}

e2e_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

e2e_type() {
    xdotool type --delay 20 -- "$1" || fail "cannot type '$1'"
}

e2e_key() {
    xdotool key --delay 50 "$@" || fail "cannot press $*"
}

e2e_window_name() {
    xdotool getwindowname "$1" 2>/dev/null
}

e2e_wait_window_name() {
    local id=$1 want=$2 seconds=${3:-10} got=
    e2e_deadline "$seconds"
    while e2e_in_time; do
        got=$(e2e_window_name "$id")
        [ "$got" = "$want" ] && { log "ok: window caption is '$got'"; return 0; }
        sleep 0.1
    done
    fail "window caption is '$got', expected '$want' within $seconds s"
}

e2e_file_ready() { [ -s "$1" ]; }

e2e_wait_file() {
    local file=$1 seconds=${2:-20}
    e2e_poll "$seconds" e2e_file_ready "$file" || fail "file $file did not appear within $seconds s"
    log "ok: file $(basename "$file") exists"
}

e2e_app_gone() { ! e2e_child_running "$E2E_APP_PID"; }

# Waits for the program to end and checks that it ended normally.
e2e_wait_app_exit() {
    local seconds=${1:-20} status
    e2e_poll "$seconds" e2e_app_gone || fail "the program is still running $seconds s after it was told to end"
    wait "$E2E_APP_PID"
    status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    log "ok: the program ended with status 0"
}

# Starts the X server and the program and waits until its main window shows the palette: the first
# click samples the palette off the screen, so nothing may be clicked before it is there.
# Sets MAIN_WIN, MENU_H and the client origin. With "openbox" after the program, a window manager runs;
# the arguments after that go to the program: e2e_launch BINARY [openbox] [ARGUMENT...].
e2e_launch() {
    local binary=$1
    shift
    e2e_start_xvfb
    if [ "${1:-}" = openbox ]; then
        e2e_start_openbox
        shift
    fi
    e2e_start_app "$binary" "$@"
    e2e_await_main_window
}

# Waits for the main window of the program just started and for its palette; sets what e2e_launch sets.
e2e_await_main_window() {
    MAIN_WIN=
    # Menus are windows named like the main window too; the main window is the one as wide as the client.
    e2e_deadline 20
    while e2e_in_time; do
        e2e_app_gone && fail "the program ended before its main window appeared (see $E2E_TMP/app.log)"
        e2e_main_window_found && break
        sleep 0.1
    done
    [ -n "$MAIN_WIN" ] || fail "no main window named 'Tovrila', $CLIENT_W pixels wide, within 20 s"
    e2e_client_origin "$MAIN_WIN"
    log "main window $MAIN_WIN at ($WIN_X, $WIN_Y) ${WIN_W}x$WIN_H, client origin ($CLIENT_X, $CLIENT_Y)"
    e2e_expect_client_pixel 196 300 215,0,24 "red swatch of the palette" 20
}

e2e_main_window_found() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Tovrila' 2>/dev/null); do
        e2e_try_geometry "$id" || continue
        if [ "$WIN_W" -eq "$CLIENT_W" ] && [ "$WIN_H" -gt "$CLIENT_H" ]; then
            MAIN_WIN=$id
            return 0
        fi
    done
    return 1
}

# Asks the program to end with its Exit button and answers No to the save prompt (No is the rightmost
# button of the box), then waits for the program to end.
e2e_exit_answering_no() {
    e2e_click_client 612 192
    e2e_wait_window '^Предупреждение$' 10
    e2e_geometry "$WINDOW"
    e2e_click_window "$WINDOW" $((WIN_W - 45)) $((WIN_H - 23))
    e2e_wait_app_exit 20
}

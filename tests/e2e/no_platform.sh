#!/bin/bash
# Without a display platform Qt can open, the program says its own line and exits with 1, whatever Qt's
# lookup of the platform finds: no X server behind DISPLAY, no compositor behind WAYLAND_DISPLAY, no
# platform plugin at all (as without qt6-wayland on a machine with no X server), a platform named wrongly.
# No X server is started.
set -u
APP=$1
WORK=$(mktemp -d -t tovrila-noplatform.XXXXXX) || exit 1
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/no-plugins" "$WORK/runtime"
chmod 700 "$WORK/runtime"

RUSSIAN='tovrila: не удаётся открыть дисплей; задайте DISPLAY или WAYLAND_DISPLAY либо используйте --print-pdf или --export-png'
ENGLISH="tovrila: cannot open a display; set DISPLAY or WAYLAND_DISPLAY, or use --print-pdf or --export-png"
failed=0

# check NAME EXPECTED-LINE ARGUMENTS... -- ENVIRONMENT...
check() {
    local name=$1 expected=$2 args=() env=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
    shift
    env=("$@")
    local status
    env -i HOME="$WORK/home" PATH="$PATH" LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$WORK/home/.config" \
        XDG_STATE_HOME="$WORK/home/.state" XDG_DATA_HOME="$WORK/home/.data" "${env[@]}" \
        timeout 30 "$APP" "${args[@]}" >"$WORK/out" 2>"$WORK/err"
    status=$?
    if [ "$status" -ne 1 ] || [ "$(cat "$WORK/err")" != "$expected" ] || [ -s "$WORK/out" ]; then
        echo "FAIL: $name: status $status, error output:" >&2
        cat "$WORK/err" >&2
        failed=1
    else
        echo "ok: $name"
    fi
}

check "an X display with no server" "$RUSSIAN" -- DISPLAY=:97
check "a Wayland display with no compositor, no runtime folder" "$RUSSIAN" -- WAYLAND_DISPLAY=tovrila-none
check "a Wayland session with no compositor" "$RUSSIAN" -- XDG_SESSION_TYPE=wayland \
    WAYLAND_DISPLAY=tovrila-none XDG_RUNTIME_DIR="$WORK/runtime"
check "Wayland, then X11, neither there" "$RUSSIAN" -- "QT_QPA_PLATFORM=wayland;xcb" \
    WAYLAND_DISPLAY=tovrila-none DISPLAY=:97 XDG_RUNTIME_DIR="$WORK/runtime"
check "no platform plugin at all" "$RUSSIAN" -- DISPLAY=:97 WAYLAND_DISPLAY=tovrila-none \
    QT_QPA_PLATFORM_PLUGIN_PATH="$WORK/no-plugins"
check "a platform that does not exist" "$RUSSIAN" -- QT_QPA_PLATFORM=tovrila-none
check "the platform named on the command line" "$RUSSIAN" -platform tovrila-none -- DISPLAY=:97
check "in English" "$ENGLISH" --lang en -- DISPLAY=:97
check "with a design to open" "$RUSSIAN" "$WORK/wing.txt" -- WAYLAND_DISPLAY=tovrila-none
exit $failed

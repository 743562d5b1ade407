#!/bin/bash
# Measures how long the program takes from its start to its first frame on screen: from the moment it is
# started to the moment the screen shows the palette's red swatch at its place in the main window. The
# same is measured for a bare Qt window of the same size that draws one line of text in the same font on
# a red ground (bench/BareWindow.cpp, target first_frame_bare), the two started in turn. Runs under a
# private Xvfb without a window manager, five times each, and prints each time, the medians with their
# spread, and the program's median over the bare window's.
#
# Usage: scripts/first-frame.sh TOVRILA_BINARY [RUNS] [BARE_WINDOW_BINARY]
# The bare window is looked for in the bench folder of the program's build folder unless it is named.
#
# The screen is read with Xlib directly (1 x 1 pixel images, about a millisecond a poll), so the figure is
# not blurred by the time a screenshot tool needs.
set -u
[ $# -ge 1 ] || { echo "usage: $0 TOVRILA_BINARY [RUNS] [BARE_WINDOW_BINARY]" >&2; exit 2; }
BINARY=$(realpath "$1")
RUNS=${2:-5}
BARE=$(realpath -m "${3:-$(dirname "$BINARY")/../bench/first_frame_bare}")
[ -x "$BINARY" ] || { echo "not an executable: $1" >&2; exit 2; }
[ -x "$BARE" ] || { echo "no bare window at $BARE: build the first_frame_bare target" >&2; exit 2; }

source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../tests/e2e/lib.sh"
e2e_init
e2e_start_xvfb

cd "$HOME" && python3 - "$BINARY" "$RUNS" "$BARE" <<'PYTHON'
import ctypes
import ctypes.util
import signal
import statistics
import subprocess
import sys
import time

binary, runs, bare = sys.argv[1], int(sys.argv[2]), sys.argv[3]
CLIENT_W, CLIENT_H = 677, 345
SAMPLE = (196, 300)           # the red swatch of the palette, client pixels
RED = (215, 0, 24)
TIMEOUT = 20.0
IS_VIEWABLE = 2
Z_PIXMAP = 2

xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
xlib.XGetImage.restype = ctypes.POINTER(XImage)
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

# Windows come and go while they are looked at; an error about one is no reason to stop.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
xlib.XSetErrorHandler(ERROR_HANDLER)

display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the X display")
root = xlib.XDefaultRootWindow(display)


def main_window_origin():
    """The screen point of client pixel (0, 0) of a shown main window, or None."""
    root_ret, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not xlib.XQueryTree(display, root, ctypes.byref(root_ret), ctypes.byref(parent),
                           ctypes.byref(children), ctypes.byref(count)):
        return None
    try:
        for i in range(count.value):
            window = children[i]
            attributes = XWindowAttributes()
            if not xlib.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
                continue
            if attributes.map_state != IS_VIEWABLE or attributes.width != CLIENT_W or attributes.height <= CLIENT_H:
                continue
            name = ctypes.c_char_p()
            if xlib.XFetchName(display, window, ctypes.byref(name)) and name.value:
                title = name.value
                xlib.XFree(name)
                if title.startswith(b"Tovrila"):
                    return attributes.x, attributes.y + attributes.height - CLIENT_H
    finally:
        if children:
            xlib.XFree(children)
    return None


def screen_pixel(x, y):
    image = xlib.XGetImage(display, root, x, y, 1, 1, 0xFFFFFFFF, Z_PIXMAP)
    if not image:
        return None
    try:
        data = image.contents.data
        if image.contents.bits_per_pixel != 32:
            sys.exit(f"unexpected screen format: {image.contents.bits_per_pixel} bits per pixel")
        return (data[2], data[1], data[0]) if image.contents.byte_order == 0 else (data[1], data[2], data[3])
    finally:
        xlib.XFree(image.contents.data)
        xlib.XFree(image)


def first_frame(binary):
    start = time.monotonic()
    program = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        origin = None
        while time.monotonic() - start < TIMEOUT:
            if program.poll() is not None:
                sys.exit(f"the program ended with status {program.returncode} before its first frame")
            if origin is None:
                origin = main_window_origin()
            if origin is not None and screen_pixel(origin[0] + SAMPLE[0], origin[1] + SAMPLE[1]) == RED:
                return (time.monotonic() - start) * 1000.0
            time.sleep(0.001)
        sys.exit(f"no first frame within {TIMEOUT:g} s")
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
        # The next run starts on an empty screen.
        deadline = time.monotonic() + 10
        while main_window_origin() is not None and time.monotonic() < deadline:
            time.sleep(0.01)


times = {binary: [], bare: []}
for run in range(1, runs + 1):
    # In turn, so that whatever else the machine does weighs on both alike.
    for program in (binary, bare) if run % 2 else (bare, binary):
        ms = first_frame(program)
        times[program].append(ms)
        print(f"run {run}: {'program' if program == binary else 'bare window'} {ms:.0f} ms")
for name, program in (("first frame", binary), ("bare window", bare)):
    t = times[program]
    print(f"{name}: median {statistics.median(t):.0f} ms over {runs} runs (min {min(t):.0f}, max {max(t):.0f})")
print(f"program / bare window: {statistics.median(times[binary]) / statistics.median(times[bare]):.2f}")
PYTHON

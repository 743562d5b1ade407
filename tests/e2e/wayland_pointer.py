#!/usr/bin/env python3
"""A pointer for a headless Wayland compositor that has none: a virtual pointer (the wlroots protocol
zwlr_virtual_pointer_v1) that stays on the seat while this runs, so that programs see a pointer from
their start, moved and clicked by commands on stdin:

    move X Y     puts the pointer at the layout point (X, Y)
    click        presses and releases the left button

Each command is answered with "ok" once the compositor has taken it. Spoken on the Wayland socket
directly, since Debian packages no client for the protocol.

Usage: wayland_pointer.py WIDTH HEIGHT   (the size of the compositor's layout; WAYLAND_DISPLAY names it)
"""

import os
import socket
import struct
import sys
import time

BTN_LEFT = 0x110
DISPLAY, REGISTRY = 1, 2


class Connection:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = REGISTRY + 1
        self.buffer = b""

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("=II", obj, (8 + len(payload)) << 16 | opcode) + payload)

    def events(self):
        """Reads what the compositor sent up to now; blocks until there is something."""
        self.buffer += self.sock.recv(65536)
        while len(self.buffer) >= 8:
            obj, word = struct.unpack_from("=II", self.buffer)
            size = word >> 16
            if len(self.buffer) < size:
                break
            yield obj, word & 0xFFFF, self.buffer[8:size]
            self.buffer = self.buffer[size:]

    def roundtrip(self, on_event=lambda obj, opcode, body: None):
        callback = self.new_id()
        self.send(DISPLAY, 0, struct.pack("=I", callback))  # wl_display.sync
        while True:
            for obj, opcode, body in self.events():
                if obj == DISPLAY and opcode == 0:
                    failed, code = struct.unpack_from("=II", body)
                    sys.exit(f"wayland_pointer: protocol error {code} on object {failed}: {text(body[8:])}")
                if obj == callback:
                    return
                on_event(obj, opcode, body)


def string(value):
    data = value.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def text(body):
    (length,) = struct.unpack_from("=I", body)
    return body[4:4 + length - 1].decode()


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    display = os.environ["WAYLAND_DISPLAY"]
    if not display.startswith("/"):
        display = os.path.join(os.environ["XDG_RUNTIME_DIR"], display)
    wl = Connection(display)
    wl.send(DISPLAY, 1, struct.pack("=I", REGISTRY))  # wl_display.get_registry

    globals_ = {}

    def on_global(obj, opcode, body):
        if obj == REGISTRY and opcode == 0:
            (name,) = struct.unpack_from("=I", body)
            interface = text(body[4:])
            globals_[interface] = name

    wl.roundtrip(on_global)
    interface = "zwlr_virtual_pointer_manager_v1"
    if interface not in globals_:
        sys.exit(f"wayland_pointer: the compositor offers no {interface}")
    manager = wl.new_id()
    wl.send(REGISTRY, 0, struct.pack("=I", globals_[interface]) + string(interface) + struct.pack("=II", 1, manager))
    pointer = wl.new_id()
    wl.send(manager, 0, struct.pack("=II", 0, pointer))  # create_virtual_pointer on the default seat
    wl.roundtrip()
    print("ready", flush=True)

    start = time.monotonic()

    def now():
        return int((time.monotonic() - start) * 1000) & 0xFFFFFFFF

    for line in sys.stdin:
        words = line.split()
        if words[:1] == ["move"]:
            x, y = int(words[1]), int(words[2])
            wl.send(pointer, 1, struct.pack("=IIIII", now(), x, y, width, height))  # motion_absolute
            wl.send(pointer, 4)  # frame
        elif words == ["click"]:
            for state in (1, 0):
                wl.send(pointer, 2, struct.pack("=III", now(), BTN_LEFT, state))  # button
                wl.send(pointer, 4)
        else:
            sys.exit(f"wayland_pointer: unknown command {line.strip()!r}")
        wl.roundtrip()
        print("ok", flush=True)


if __name__ == "__main__":
    main()

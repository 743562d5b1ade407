#!/usr/bin/env python3
"""The thumbnailer as a file manager runs it, over a table of cases: GNOME runs a thumbnailer in a
sandbox where everything is read-only but the folder of the thumbnail, with no display and no runtime
folder. As root the sandbox is a mount namespace with / read-only; otherwise the folders the program
could write to are made read-only. Each thumbnail must be a PNG whose longer side is the size asked for,
showing the coloured panels in the colours the picture export gives them; nothing else may be written
anywhere, nothing printed; a file that is no design gives status 1 and no thumbnail.

Every case runs as `tovrila --thumbnail` and, when it is given, as the thumbnailer the file manager's
entry names; the two must end alike and make the same pixels.

Usage: thumbnailer.py TOVRILA_BINARY [THUMBNAILER_BINARY]
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import urllib.parse
import zlib

SEVEN = ["1T", "2T", "3T", "4T", "5T", "6T", "7T", "1B", "2B", "3B", "4B", "5B", "6B", "7B"] + \
    [f"{n:2d}R" for n in range(1, 16)] + ["1S", "2S", "SL"]
NINE = [f"{n}T" for n in range(1, 10)] + [f"{n}B" for n in range(1, 10)] + \
    [f"{n:2d}R" for n in range(1, 20)] + ["1S", "2S", "SL"]
# The canopy and its slider, all the picture shows, in pixels of the window: the span of their outlines.
CANOPY = {7: (520, 152), 9: (512, 152)}


def design_bytes(kind, codes):
    names = SEVEN if kind == 7 else NINE
    lines = [f"{kind}-cell canopy", "Name: ", "Size: ", "Links: ", "Lines: ", "Comment: 0", "", "  Top:"]
    lines += [f"{n}: {codes.get(n.strip(), 'WHT'):>3}" for n in names]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


DESIGNS = {
    "seven wing.txt": design_bytes(7, {"1T": "RED", "2T": "RED", "3B": "NBL", "4B": "NBL", "SL": "YEL"}),
    "nine.txt": design_bytes(9, {"5T": "KGR", "6T": "KGR", "7B": "RED", "8B": "RED", "1S": "NBL"}),
    "notes.txt": b"Packing list\r\nrisers\r\n",
}
# Each case: the design, how the file manager names it (a path or a file:// URI), the size, the status.
CASES = [
    ("seven wing.txt", "uri", 128, 0),
    ("seven wing.txt", "path", 256, 0),
    ("nine.txt", "uri", 128, 0),
    ("nine.txt", "uri", 256, 0),
    ("nine.txt", "path", 1024, 0),
    ("notes.txt", "uri", 128, 1),
    ("gone.txt", "path", 128, 1),
]


def decode_png(data):
    """The size, the RGB rows and the alpha rows of an 8-bit indexed, RGB or RGBA PNG without interlacing."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header, palette, transparency = 8, b"", None, [], b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError(f"bad CRC in {kind}")
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            transparency = body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 3, 6) or interlace:
        raise ValueError(f"unexpected PNG format {header}")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, alphas, previous = [], [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if colour == 3:
            rows.append([palette[index] for index in line])
            alphas.append([transparency[index] if index < len(transparency) else 255 for index in line])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
            alphas.append([line[x * channels + 3] if channels == 4 else 255 for x in range(width)])
        previous = line
    return (width, height), rows, alphas


def panel_colours(rows):
    """Each colour of the picture other than white, black and greys, with the pixels inside a run of
    that colour wide enough to keep it when scaled down: {colour: [(x, y), ...]}."""
    found = {}
    for y in range(4, len(rows) - 4):
        for x in range(4, len(rows[0]) - 4):
            colour = rows[y][x]
            if max(colour) - min(colour) < 40:
                continue
            if all(rows[y + dy][x + dx] == colour for dy in range(-4, 5) for dx in range(-4, 5)):
                found.setdefault(colour, []).append((x, y))
    return found


def snapshot(folder):
    listing = set()
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            listing.add((os.path.relpath(path, folder), os.path.getsize(path) if os.path.isfile(path) else -1))
    return listing


def run_sandboxed(binary, args, work, out, env):
    """Runs the program with everything but `out` read-only; the folder the call runs in is read-only
    too."""
    cwd = os.path.join(work, "cwd")
    if os.geteuid() == 0:
        script = ('mount --rbind / / && mount -o remount,bind,ro / && '
                  'mount --bind "$1" "$1" && mount -o remount,bind,rw "$1" && shift && cd "$1" && shift && '
                  'exec "$@"')
        command = ["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh", out, cwd,
                   binary, *args]
        return subprocess.run(command, env=env, capture_output=True, timeout=60)
    read_only = [work, cwd, os.path.join(work, "designs"), os.path.join(work, "home"), os.path.join(work, "tmp")]
    for folder in read_only:
        os.chmod(folder, 0o555)
    try:
        return subprocess.run([binary, *args], cwd=cwd, env=env, capture_output=True, timeout=60)
    finally:
        for folder in read_only:
            os.chmod(folder, 0o755)


def picture_of(binary, work, design, env):
    """The picture export of the design at its own size, the reference the thumbnail is scaled from."""
    out = os.path.join(work, "reference.png")
    run = subprocess.run([binary, "--export-png", out, "--scale", "1", os.path.join(work, "designs", design)],
                         env=dict(env, XDG_RUNTIME_DIR=os.path.join(work, "runtime")), capture_output=True, timeout=60)
    if run.returncode != 0:
        raise RuntimeError(f"the export failed: {run.stderr!r}")
    size, rows, _ = decode_png(open(out, "rb").read())
    os.unlink(out)
    return size, rows


def run_case(binary, thumbnailer, case):
    """The case's failures, and the thumbnail's rows and alphas when it made one."""
    design, given, size, status = case
    work = os.path.realpath(tempfile.mkdtemp(prefix="tovrila-thumbnail."))
    try:
        for folder in ("designs", "out", "cwd", "home", "tmp"):
            os.mkdir(os.path.join(work, folder))
        os.mkdir(os.path.join(work, "runtime"), 0o700)
        for name, data in DESIGNS.items():
            with open(os.path.join(work, "designs", name), "wb") as f:
                f.write(data)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "LANGUAGE")}
        env.update(HOME=os.path.join(work, "home"), TMPDIR=os.path.join(work, "tmp"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
        path = os.path.join(work, "designs", design)
        argument = "file://" + urllib.parse.quote(path) if given == "uri" else path
        output = os.path.join(work, "out", f"{size}.png")
        # The folder of the call, holding the designs, the home and the temporary folder. A write
        # anywhere else fails in the sandbox and makes the program say so.
        before = snapshot(work)

        command = [thumbnailer] if thumbnailer else [binary, "--thumbnail"]
        run = run_sandboxed(command[0], [*command[1:], "-s", str(size), argument, output], work,
                            os.path.join(work, "out"), env)
        failures = []
        if run.returncode != status:
            failures.append(f"exit status {run.returncode}, expected {status}: {run.stderr!r}")
        written = sorted(os.listdir(os.path.join(work, "out")))
        if status == 0:
            if run.stderr or run.stdout:
                failures.append(f"the thumbnailer printed {run.stdout + run.stderr!r}")
            if written != [os.path.basename(output)]:
                failures.append(f"the output folder holds {written}, not the thumbnail alone")
        else:
            if written:
                failures.append(f"a failed thumbnail left {written}")
            if f"tovrila: {path}: ".encode() not in run.stderr or run.stderr.count(b"\n") != 1:
                failures.append(f"the failure is not one line naming the design: {run.stderr!r}")
        made = {entry for entry in snapshot(work) - before if not entry[0].startswith("out")}
        if made:
            failures.append(f"written beside the thumbnail's folder: {sorted(made)}")
        if status != 0 or failures:
            return failures, None

        (width, height), rows, alphas = decode_png(open(output, "rb").read())
        canopy = CANOPY[int(DESIGNS[design][:1])]
        expected = (size, round(size * canopy[1] / canopy[0] - 0.5))
        if (width, height) != expected:
            failures.append(f"the thumbnail is {width} x {height}, not {expected[0]} x {expected[1]}")
            return failures, None
        # The canopy stands on nothing: no window colour in the corners, which lie outside its outline.
        corners = [alphas[y][x] for y in (0, height - 1) for x in (0, width - 1)]
        if any(corners):
            failures.append(f"the thumbnail's corners have alphas {corners}, not 0")
        (picture_width, picture_height), picture = picture_of(binary, work, design, env)
        colours = panel_colours(picture)
        if len(colours) != 3:
            failures.append(f"the picture shows {len(colours)} panel colours, not the design's 3: {sorted(colours)}")
        for colour, points in sorted(colours.items()):
            x, y = points[len(points) // 2]
            tx, ty = x * width // picture_width, y * height // picture_height
            shown = rows[ty][tx]
            if max(abs(a - b) for a, b in zip(shown, colour)) > 6:
                failures.append(f"the panel at ({x}, {y}) of the picture is {colour}; the thumbnail shows {shown} "
                                f"at ({tx}, {ty})")
        return failures, (rows, alphas)
    finally:
        for root, dirs, _ in os.walk(work):
            for name in dirs:
                os.chmod(os.path.join(root, name), 0o755)
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    binary = os.path.realpath(sys.argv[1])
    thumbnailers = [None] + ([os.path.realpath(sys.argv[2])] if len(sys.argv) == 3 else [])
    failed = 0
    for case in CASES:
        design, given, size, status = case
        made = []
        for thumbnailer in thumbnailers:
            failures, pixels = run_case(binary, thumbnailer, case)
            made.append(pixels)
            if len(made) == 2 and made[0] is not None and made[1] is not None and made[0] != made[1]:
                rows = made[0][0]
                differing = sum(made[0][0][y][x] != made[1][0][y][x] or made[0][1][y][x] != made[1][1][y][x]
                                for y in range(len(rows)) for x in range(len(rows[0])))
                failures.append(f"{differing} pixels differ from those of tovrila --thumbnail")
            name = os.path.basename(thumbnailer) if thumbnailer else "tovrila --thumbnail"
            print(f"{'FAIL' if failures else 'ok'}: {name}, {design} as a {given}, {size} pixels, status {status}",
                  flush=True)
            for failure in failures:
                print(f"  {failure}")
            failed += bool(failures)
    if failed:
        print(f"FAIL: {failed} cases", file=sys.stderr)
        sys.exit(1)
    print("PASS")


if __name__ == "__main__":
    main()

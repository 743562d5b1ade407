#!/usr/bin/env python3
"""The thumbnailer under a small address space, as a file manager's sandbox may give it: every large
size under `prlimit --as` of 100, 200 and 400 MB must end within 5 s, either with the thumbnail (status
0, a PNG of the size asked for) or with status 1, one line on stderr and no file; never by the timeout
and never by a signal. A run that waits for a thread it could not start, or aborts when memory runs
out, fails here.

Usage: thumbnailer_limits.py TOVRILA_BINARY [THUMBNAILER_BINARY]
"""

import os
import shutil
import subprocess
import sys
import struct
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from thumbnailer import CANOPY, DESIGNS  # noqa: E402

SIZES = [1024, 1083, 1500, 2048, 2500, 3000, 3253, 4095, 4096]
LIMITS_MB = [100, 200, 400]
BOUND_SECONDS = 5


def png_size(data):
    """The size of a whole PNG file: its chunks' CRCs hold and its pixels inflate to every row."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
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
    width, height, depth, colour = header[:4]
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    if len(zlib.decompress(idat)) != height * (1 + width * channels * depth // 8):
        raise ValueError("the pixels do not fill the picture")
    return width, height


def run_case(command, work, size, limit_mb):
    output = os.path.join(work, "out", f"{size}-{limit_mb}.png")
    design = os.path.join(work, "nine.txt")
    run = subprocess.run(["timeout", "-s", "KILL", str(BOUND_SECONDS), "prlimit", f"--as={limit_mb * 1000000}",
                          *command, "-s", str(size), design, output], capture_output=True, timeout=60,
                         env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))
    written = os.listdir(os.path.join(work, "out"))
    failures = []
    if run.returncode == 0:
        try:
            width, height = png_size(open(output, "rb").read())
            expected = (size, round(size * CANOPY[9][1] / CANOPY[9][0] - 0.5))
            if (width, height) != expected:
                failures.append(f"the thumbnail is {width} x {height}, not {expected[0]} x {expected[1]}")
        except (OSError, ValueError, TypeError, KeyError, struct.error, zlib.error) as error:
            failures.append(f"status 0 but no thumbnail: {error}")
    elif run.returncode == 1:
        if written:
            failures.append(f"a failed thumbnail left {written}")
        if run.stderr.count(b"\n") != 1 or not run.stderr.startswith(b"tovrila: "):
            failures.append(f"the failure is not one line: {run.stderr!r}")
    elif run.returncode == 137 or run.returncode == -9:
        failures.append(f"still running after {BOUND_SECONDS} s: {run.stderr[-300:]!r}")
    else:
        failures.append(f"ended with status {run.returncode}: {run.stderr[-300:]!r}")
    for name in written:
        os.unlink(os.path.join(work, "out", name))
    return run.returncode, failures


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    commands = [[os.path.realpath(sys.argv[1]), "--thumbnail"]]
    if len(sys.argv) == 3:
        commands.append([os.path.realpath(sys.argv[2])])
    work = os.path.realpath(tempfile.mkdtemp(prefix="tovrila-thumbnail-limits."))
    failed = 0
    try:
        os.mkdir(os.path.join(work, "out"))
        with open(os.path.join(work, "nine.txt"), "wb") as f:
            f.write(DESIGNS["nine.txt"])
        for command in commands:
            for limit_mb in LIMITS_MB:
                for size in SIZES:
                    status, failures = run_case(command, work, size, limit_mb)
                    name = os.path.basename(command[0])
                    print(f"{'FAIL' if failures else 'ok'}: {name}, {size} pixels in {limit_mb} MB, status {status}",
                          flush=True)
                    for failure in failures:
                        print(f"  {failure}")
                    failed += bool(failures)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failed:
        print(f"FAIL: {failed} cases", file=sys.stderr)
        sys.exit(1)
    print("PASS")


if __name__ == "__main__":
    main()

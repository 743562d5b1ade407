#!/usr/bin/env python3
"""The command line's forms and pictures keep their bytes: the designs of batch_bytes/, made with a fixed
--date at several scales, by one job and by several, give exactly the files whose SHA-256 digests
batch_bytes/digests.txt holds, as an earlier build of the program made them on this system's fonts. A
change to how the files are written (their syncs, the deflate of the picture, the printer kept for the
run) must not change a byte of them.

Usage: batch_bytes.py TOVRILA_BINARY [--record]; --record writes the digests instead of checking them.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "batch_bytes")
DIGESTS = os.path.join(HERE, "digests.txt")
DATE = "2026-03-14 09:30"
# No --scale takes the default; 1 and 16 are the ends of the range, 7 an odd one between.
SCALES = (None, "1", "7", "16")


def make(binary, work, env, scale, jobs):
    """Every file one run makes, by name, with its digest."""
    out = os.path.join(work, f"out-{scale or 'default'}-{jobs}") + "/"
    designs = sorted(name for name in os.listdir(HERE) if name.endswith(".txt") and name != "digests.txt")
    args = [binary, "--jobs", jobs, "--print-pdf", out, "--export-png", out, "--date", DATE]
    if scale:
        args += ["--scale", scale]
    run = subprocess.run(args + [os.path.join(HERE, d) for d in designs], env=env, capture_output=True,
                         timeout=120)
    if run.returncode != 0:
        sys.exit(f"scale {scale}, {jobs} jobs: status {run.returncode}: {run.stderr.decode(errors='replace')}")
    made = {}
    for name in sorted(os.listdir(out)):
        with open(os.path.join(out, name), "rb") as f:
            made[name] = hashlib.sha256(f.read()).hexdigest()
    if len(made) != 2 * len(designs):
        sys.exit(f"scale {scale}, {jobs} jobs: {len(made)} files of {2 * len(designs)}")
    return made


def main():
    binary = sys.argv[1]
    record = "--record" in sys.argv[2:]
    work = os.path.realpath(tempfile.mkdtemp(prefix="tovrila-bytes."))
    try:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE")}
        env.update(QT_QPA_PLATFORM="offscreen", HOME=work, XDG_RUNTIME_DIR=runtime, TZ="UTC", LANG="C.UTF-8",
                   LC_ALL="C.UTF-8", TMPDIR=work)
        lines = []
        failures = []
        expected = {}
        if not record:
            with open(DIGESTS) as f:
                for line in f:
                    scale, name, digest = line.split()
                    expected[(scale, name)] = digest
        for scale in SCALES:
            key = scale or "default"
            made = make(binary, work, env, scale, "1")
            if make(binary, work, env, scale, "3") != made:
                failures.append(f"scale {key}: three jobs made other bytes than one")
            for name, digest in made.items():
                lines.append(f"{key} {name} {digest}\n")
                if not record and expected.get((key, name)) != digest:
                    failures.append(f"scale {key}: {name} has other bytes than before")
        if record:
            with open(DIGESTS, "w") as f:
                f.writelines(lines)
        elif len(lines) != len(expected):
            failures.append(f"{len(lines)} files made, {len(expected)} recorded")
        for failure in failures:
            print(failure)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

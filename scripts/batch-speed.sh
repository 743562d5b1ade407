#!/bin/bash
# Measures the command line's batch: `tovrila --print-pdf DIR/ --export-png DIR/ --date ...` over COUNT
# generated designs (seven-cell and nine-cell by turns, every panel a fabric), against a bare Qt program
# that prints the same designs' text on one page to PDF and writes a PNG of the same size with Qt's
# defaults (bench/BarePrint.cpp, target batch_bare). Both run pinned to one core, in turn, each into an
# empty folder, RUNS times; the script prints each run, the medians with their spread, the designs per
# second and the program's designs per second over the bare program's, of the medians and run by run
# (each run against the other program's run of the same turn).
#
# Usage: scripts/batch-speed.sh TOVRILA_BINARY [COUNT] [RUNS] [BARE_BINARY]
# The bare program is looked for in the bench folder of the program's build folder unless it is named.
# TOVRILA_BENCH_CORE picks the core (the last one the script may run on by default); with
# TOVRILA_BATCH_PERF=FILE one more run of the program is recorded by `perf record -g` into FILE.
# With TOVRILA_BATCH_CORES=A,B,C,D the program also runs pinned to those cores, in turn with --jobs 1
# and with its default of one job per core it may use, and the script prints the second's designs per
# second over the first's; TOVRILA_BATCH_ONLY_JOBS=1 leaves out the one-core runs.
set -u
[ $# -ge 1 ] || { echo "usage: $0 TOVRILA_BINARY [COUNT] [RUNS] [BARE_BINARY]" >&2; exit 2; }
BINARY=$(realpath "$1")
COUNT=${2:-1000}
RUNS=${3:-3}
BARE=$(realpath -m "${4:-$(dirname "$BINARY")/../bench/batch_bare}")
[ -x "$BINARY" ] || { echo "not an executable: $1" >&2; exit 2; }
[ -x "$BARE" ] || { echo "no bare program at $BARE: build the batch_bare target" >&2; exit 2; }
CORE=${TOVRILA_BENCH_CORE:-$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')}
PERF_FILE=${TOVRILA_BATCH_PERF:-}
CORES=${TOVRILA_BATCH_CORES:-}
ONLY_JOBS=${TOVRILA_BATCH_ONLY_JOBS:-}
if [ -n "$PERF_FILE" ] && ! command -v perf >/dev/null; then
    echo "TOVRILA_BATCH_PERF needs perf (Debian package linux-perf)" >&2
    exit 2
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

python3 - "$BINARY" "$BARE" "$COUNT" "$RUNS" "$CORE" "$WORK" "$PERF_FILE" "$CORES" "$ONLY_JOBS" <<'PYTHON'
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

binary, bare, count, runs, core, work, perf_file, cores, only_jobs = sys.argv[1:10]
count, runs = int(count), int(runs)
CODES = ("BBY MAG NEP WAT TGR LEM YEL GOL LGR KGR JAD WHT LBL TUR RBL NBL RED SIL BLK ORN").split()
NAMES = {
    7: [f"{n}T" for n in range(1, 8)] + [f"{n}B" for n in range(1, 8)] + [f"{n:2d}R" for n in range(1, 16)],
    9: [f"{n}T" for n in range(1, 10)] + [f"{n}B" for n in range(1, 10)] + [f"{n:2d}R" for n in range(1, 20)],
}
GROUPS = {"1B": "Bottom", " 1R": "Ribs", "1S": "Stabilizers", "SL": "Slider"}


def design_file(i):
    """Design i: the kinds by turns, every panel a fabric, each design its own."""
    kind = 7 if i % 2 == 0 else 9
    comment = f"Order {i}\r\nsecond line"
    lines = [f"{kind}-cell canopy", f"Name: VELLARO {i}", f"Size: {120 + i % 120}", "Links: Softlink",
             "Lines: Microline 725", f"Comment: {len(comment)}", comment, "", "  Top:"]
    for j, name in enumerate(NAMES[kind] + ["1S", "2S", "SL"]):
        if name in GROUPS:
            lines += ["", f"  {GROUPS[name]}:"]
        lines.append(f"{name}: {CODES[(i * 7 + j * 3) % len(CODES)]}")
    return ("\r\n".join(lines) + "\r\n").encode("cp1251")


designs_dir = os.path.join(work, "designs")
os.makedirs(designs_dir)
designs = []
for i in range(count):
    path = os.path.join(designs_dir, f"wing{i:05d}.txt")
    with open(path, "wb") as f:
        f.write(design_file(i))
    designs.append(path)

runtime = os.path.join(work, "runtime")
os.makedirs(runtime, mode=0o700)
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime, TZ="UTC", LC_ALL="C.UTF-8")
DATE = "2026-03-14 09:30"

# The bare program encodes the program's own picture of the first design, made outside the timing.
sample_dir = os.path.join(work, "sample")
os.makedirs(sample_dir)
subprocess.run([binary, "--export-png", sample_dir + "/", designs[0]], env=env, check=True,
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
sample = os.path.join(sample_dir, "wing00000.png")


def command(program, out):
    if program == "bare":
        return [bare, out, sample] + designs
    # "program" takes its default number of jobs: one per core it may run on.
    jobs = ["--jobs", "1"] if program == "one job" else []
    return [binary, *jobs, "--print-pdf", out + "/", "--export-png", out + "/", "--date", DATE] + designs


def run(program, prefix=(), pinned=core):
    out = os.path.join(work, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    # A page cache and a disk at rest for each run alike.
    os.sync()
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run([*prefix, "taskset", "-c", pinned, *command(program, out)], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    made = len(os.listdir(out))
    if done.returncode != 0 or made != 2 * count:
        sys.exit(f"{program}: status {done.returncode}, {made} files of {2 * count}: "
                 f"{done.stderr.decode(errors='replace')[:500]}")
    return wall, cpu


def report(times):
    rates = {}
    for program, t in times.items():
        rates[program] = count / statistics.median(t)
        print(f"{program:9}: median {statistics.median(t):.2f} s (min {min(t):.2f}, max {max(t):.2f}), "
              f"{rates[program]:.1f} designs/s (min {count / max(t):.1f}, max {count / min(t):.1f})")
    return rates


def compare(first, second, pinned, where):
    print(f"{count} designs, {where}, {runs} runs of each")
    times = {first: [], second: []}
    for r in range(1, runs + 1):
        # In turn, so that whatever else the machine does weighs on both alike.
        for program in (first, second) if r % 2 else (second, first):
            wall, cpu = run(program, pinned=pinned)
            times[program].append(wall)
            print(f"run {r}: {program:9} {wall:7.2f} s  {count / wall:6.1f} designs/s  CPU/wall {cpu / wall:.2f}")
    return report(times), times


def spread(label, faster, slower):
    """The ratio run by run, each run against the other program's run of the same turn."""
    ratios = sorted(s / f for f, s in zip(faster, slower))
    print(f"{label}, run by run: min {ratios[0]:.2f}, median {statistics.median(ratios):.2f}, "
          f"max {ratios[-1]:.2f}")


if not only_jobs:
    rates, times = compare("program", "bare", core, f"core {core}")
    print(f"program designs/s over the bare program's: {rates['program'] / rates['bare']:.2f}")
    spread("program over the bare program", times["program"], times["bare"])
if cores:
    rates, times = compare("one job", "program", cores, f"cores {cores}")
    print(f"program's default jobs on cores {cores}, designs/s over one job's: "
          f"{rates['program'] / rates['one job']:.2f}")
    spread("default jobs over one job", times["program"], times["one job"])

if perf_file:
    wall, _ = run("program", ("perf", "record", "-g", "-o", perf_file, "--"))
    print(f"profiled run: {wall:.2f} s, recorded in {perf_file} (perf report -i {perf_file})")
PYTHON

#!/bin/bash
# Measures a thumbnail as a file manager asks for it, one process each: `tovrila-thumbnailer -s SIZE`
# and `tovrila --thumbnail -s SIZE` on a nine-cell design, against a trivial C program's start (main
# returns 0) as the anchor, all pinned to one core, through hyperfine. It measures twice: with the
# thumbnail written on tmpfs (/dev/shm), where a sync costs nothing, and where mktemp puts its folder
# (TMPDIR, else /tmp), usually a disk, synced as every output is. Each place takes ROUNDS rounds of
# RUNS runs of each command; the script prints each command's median over the rounds with its spread
# and the ratio of its median to the anchor's, per round, as min/median/max.
#
# Usage: scripts/thumbnailer-speed.sh TOVRILA_BINARY [SIZE] [RUNS] [ROUNDS]
# The thumbnailer is looked for beside the program. TOVRILA_BENCH_CORE picks the core (the last one
# the script may run on by default). TOVRILA_THUMBNAIL_FILES=N puts N other thumbnails in the folder
# first, as a file manager's thumbnail folder holds them.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 TOVRILA_BINARY [SIZE] [RUNS] [ROUNDS]" >&2; exit 2; }
BINARY=$(realpath "$1")
THUMBNAILER=$(dirname "$BINARY")/tovrila-thumbnailer
SIZE=${2:-128}
RUNS=${3:-200}
ROUNDS=${4:-5}
FILES=${TOVRILA_THUMBNAIL_FILES:-0}
CORE=${TOVRILA_BENCH_CORE:-$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')}
[ -x "$BINARY" ] && [ -x "$THUMBNAILER" ] || { echo "no program and thumbnailer at $BINARY" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine (Debian package hyperfine)" >&2; exit 2; }

WORK=$(mktemp -d)
SHM=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$WORK" "$SHM"' EXIT
printf 'int main(void) { return 0; }\n' > "$WORK/trivial.c"
cc -O2 -o "$WORK/trivial" "$WORK/trivial.c"
{
    printf '9-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n  Top:\r\n'
    printf '1T: RED\r\n2T: NBL\r\n5T: KGR\r\n7B: YEL\r\nSL: RED\r\n'
} > "$WORK/design.txt"

for PLACE in "$SHM" "$WORK"; do
    mkdir -p "$PLACE/out"
    for ((i = 0; i < FILES; i++)); do
        printf '%032x.png\n' "$i"
    done | (cd "$PLACE/out" && xargs -r touch)
    echo "== thumbnails in $(df --output=fstype "$PLACE" | tail -1) ($PLACE), $FILES other files beside them"
    for ((round = 1; round <= ROUNDS; round++)); do
        # hyperfine itself is pinned, so every command runs on that core and none pays for a taskset of its own.
        taskset -c "$CORE" hyperfine -N --style none --warmup 20 --runs "$RUNS" --export-json "$PLACE/times-$round.json" \
            -n trivial "$WORK/trivial" \
            -n tovrila-thumbnailer "$THUMBNAILER -s $SIZE $WORK/design.txt $PLACE/out/a.png" \
            -n "tovrila --thumbnail" "$BINARY --thumbnail -s $SIZE $WORK/design.txt $PLACE/out/b.png" \
            >/dev/null 2>"$PLACE/hyperfine.log" || { cat "$PLACE/hyperfine.log" >&2; exit 1; }
    done
    cmp -s "$PLACE/out/a.png" "$PLACE/out/b.png" && echo "the two thumbnails are the same bytes" ||
        echo "the thumbnails differ"
    python3 - "$PLACE" "$ROUNDS" <<'PYTHON'
import json, statistics, sys
place, rounds = sys.argv[1], int(sys.argv[2])
medians = {}
for r in range(1, rounds + 1):
    for result in json.load(open(f"{place}/times-{r}.json"))["results"]:
        medians.setdefault(result["command"], []).append(result["median"] * 1000)
def spread(values):
    return f"{min(values):.2f}/{statistics.median(values):.2f}/{max(values):.2f}"
anchor = medians.pop("trivial")
print(f"trivial: median {spread(anchor)} ms (min/median/max over {rounds} rounds)")
for command, times in medians.items():
    ratios = [t / a for t, a in zip(times, anchor)]
    print(f"{command}: median {spread(times)} ms; {spread(ratios)}x the trivial program's start")
PYTHON
done

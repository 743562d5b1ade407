#!/bin/bash
# Measures a thumbnail as a file manager asks for it, one process each: `tovrila-thumbnailer -s SIZE`
# and `tovrila --thumbnail -s SIZE` on a nine-cell design, against a trivial C program's start (main
# returns 0) as the anchor, all pinned to one core, through hyperfine. The thumbnails are written
# where mktemp puts its folder (TMPDIR), synced as every output is. Prints hyperfine's table and
# each command's mean over the anchor's.
#
# Usage: scripts/thumbnailer-speed.sh TOVRILA_BINARY [SIZE] [RUNS]
# The thumbnailer is looked for beside the program. TOVRILA_BENCH_CORE picks the core (the last one
# the script may run on by default).
set -eu
[ $# -ge 1 ] || { echo "usage: $0 TOVRILA_BINARY [SIZE] [RUNS]" >&2; exit 2; }
BINARY=$(realpath "$1")
THUMBNAILER=$(dirname "$BINARY")/tovrila-thumbnailer
SIZE=${2:-128}
RUNS=${3:-300}
CORE=${TOVRILA_BENCH_CORE:-$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')}
[ -x "$BINARY" ] && [ -x "$THUMBNAILER" ] || { echo "no program and thumbnailer at $BINARY" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine (Debian package hyperfine)" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
printf 'int main(void) { return 0; }\n' > "$WORK/trivial.c"
cc -O2 -o "$WORK/trivial" "$WORK/trivial.c"
{
    printf '9-cell canopy\r\nName: \r\nSize: \r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n  Top:\r\n'
    printf '1T: RED\r\n2T: NBL\r\n5T: KGR\r\n7B: YEL\r\nSL: RED\r\n'
} > "$WORK/design.txt"

# hyperfine itself is pinned, so every command runs on that core and none pays for a taskset of its own.
taskset -c "$CORE" hyperfine -N --warmup 20 --runs "$RUNS" --export-json "$WORK/times.json" \
    -n trivial "$WORK/trivial" \
    -n tovrila-thumbnailer "$THUMBNAILER -s $SIZE $WORK/design.txt $WORK/a.png" \
    -n "tovrila --thumbnail" "$BINARY --thumbnail -s $SIZE $WORK/design.txt $WORK/b.png"
cmp -s "$WORK/a.png" "$WORK/b.png" && echo "the two thumbnails are the same bytes" || echo "the thumbnails differ"
python3 - "$WORK/times.json" <<'PYTHON'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
anchor = results[0]
for result in results[1:]:
    print(f"{result['command']}: mean {result['mean'] * 1000:.2f} ms, median {result['median'] * 1000:.2f} ms; "
          f"{result['mean'] / anchor['mean']:.2f}x the trivial program's mean ({anchor['mean'] * 1000:.2f} ms), "
          f"{result['median'] / anchor['median']:.2f}x its median ({anchor['median'] * 1000:.2f} ms)")
PYTHON

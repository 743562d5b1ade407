#!/bin/bash
# What a long desktop list of recent files costs the program's start with a design: `tovrila FILE` with
# ~/.local/share/recently-used.xbel of 5 MB as GLib writes it (bench/RecentListMaker.cpp, as a long-lived
# desktop has one) against the same run with a list that holds no entry.
#
# 1. The first frame: scripts/first-frame.sh times the two in turn, the 5 MB run in the program's place
#    and the empty-list run in the bare window's, so its last line is the 5 MB run over the empty one.
# 2. The memory kept: each run is started under a private Xvfb, left until its thread has written the
#    design into the list (the list's file replaced), then a second more, and its resident set is read
#    from /proc; medians of RUNS runs each, in turn, and the difference. The program hands the list to
#    tovrila-recent, which it finds beside itself; a third run, 'in-process', is the program copied where
#    it finds no helper, so it writes the 5 MB list itself, as it did before the helper.
#
# Usage: scripts/desktop-list-costs.sh TOVRILA_BINARY [RUNS]
# Save and Open are measured by build/default/bench/desktop_list_bench.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 TOVRILA_BINARY [RUNS]" >&2; exit 2; }
BINARY=$(realpath "$1")
RUNS=${2:-5}
SCRIPTS=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
MAKER=$(realpath -m "$(dirname "$BINARY")/../bench/recent_list_maker")
[ -x "$BINARY" ] || { echo "not an executable: $1" >&2; exit 2; }
[ -x "$MAKER" ] || { echo "no list maker at $MAKER: build the recent_list_maker target" >&2; exit 2; }

source "$SCRIPTS/../tests/e2e/lib.sh"
e2e_init
WORK=$E2E_TMP/costs
mkdir -p "$WORK/empty" "$WORK/long"
printf '7-cell canopy\r\nName: Arcwing\r\nSize: 170\r\nLinks: \r\nLines: \r\nComment: 0\r\n\r\n\r\n  Top:\r\n1T: RED\r\n' \
    >"$WORK/wing.txt"
"$MAKER" "$WORK/long/recently-used.xbel" $((5 << 20))
"$MAKER" "$WORK/empty/recently-used.xbel" 0
# The maker writes at least one batch of entries; the empty list keeps its frame alone.
sed -n '1,/^>$/p' "$WORK/empty/recently-used.xbel" >"$WORK/empty/list" && echo '</xbel>' >>"$WORK/empty/list"
mv "$WORK/empty/list" "$WORK/empty/recently-used.xbel"
mkdir -p "$WORK/alone" "$WORK/in-process"
cp "$BINARY" "$WORK/alone/tovrila"
cp "$WORK/long/recently-used.xbel" "$WORK/in-process/recently-used.xbel"
[ -x "$(dirname "$BINARY")/tovrila-recent" ] || echo "warning: no tovrila-recent beside $BINARY" >&2
for kind in empty long in-process; do
    program=$BINARY
    [ "$kind" = in-process ] && program=$WORK/alone/tovrila
    printf '#!/bin/sh\nexport XDG_DATA_HOME=%s\nexec %s %s\n' "$WORK/$kind" "$program" "$WORK/wing.txt" \
        >"$WORK/run-$kind"
    chmod +x "$WORK/run-$kind"
done
log "lists: $(stat -c %s "$WORK/empty/recently-used.xbel") and $(stat -c %s "$WORK/long/recently-used.xbel") bytes"

echo "== first frame of tovrila FILE: 'program' is the 5 MB list, 'bare window' the empty one"
"$SCRIPTS/first-frame.sh" "$WORK/run-long" "$RUNS" "$WORK/run-empty"

echo "== resident set once the list holds the design"
e2e_start_xvfb
rss() {
    local kind=$1 list=$WORK/$1/recently-used.xbel before pid kb
    before=$(stat -c %i "$list")
    "$WORK/run-$kind" >/dev/null 2>&1 &
    pid=$!
    e2e_deadline 30
    while [ "$(stat -c %i "$list")" = "$before" ]; do
        e2e_in_time || { kill "$pid"; echo "the $kind list was never written" >&2; exit 1; }
        sleep 0.05
    done
    sleep 1
    kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$kb"
}
declare -a EMPTY LONG INSIDE
for run in $(seq 1 "$RUNS"); do
    EMPTY+=("$(rss empty)")
    LONG+=("$(rss long)")
    INSIDE+=("$(rss in-process)")
    echo "run $run: empty list ${EMPTY[-1]} kB, 5 MB list ${LONG[-1]} kB, 5 MB list in-process ${INSIDE[-1]} kB"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
m_empty=$(median "${EMPTY[@]}")
m_long=$(median "${LONG[@]}")
m_inside=$(median "${INSIDE[@]}")
echo "resident set: median ${m_long} kB with the 5 MB list, ${m_empty} kB with the empty one," \
    "difference $(((${m_long%.*} - ${m_empty%.*}) / 1024)) MB ($((${m_long%.*} - ${m_empty%.*})) kB)"
echo "in-process: median ${m_inside} kB with the 5 MB list written by the program itself," \
    "difference $(((${m_inside%.*} - ${m_empty%.*}) / 1024)) MB ($((${m_inside%.*} - ${m_empty%.*})) kB)"

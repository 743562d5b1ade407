#!/usr/bin/env bash
# Runs a libFuzzer target for a bounded time on a copy of the seed corpus, so the committed seeds are
# never rewritten. Exits non-zero when the fuzzer finds a crash; the crashing input is kept and named.
#   scripts/fuzz.sh <fuzzer binary> <seconds>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <fuzzer binary> <seconds>" >&2
    exit 2
fi
fuzzer=$(realpath "$1")
seconds=$2
seeds="$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/corpus"

work=$(mktemp -d)
mkdir "$work/corpus" "$work/crashes"
cp "$seeds"/* "$work/corpus/"

# The fuzzer's own log is long; it is shown only when the run fails.
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/crashes/" "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
    cat "$work/fuzz.log" >&2
    echo "fuzzing failed (exit $status); inputs that failed are in $work/crashes" >&2
    exit "$status"
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
echo "fuzzing $(basename "$fuzzer") for $seconds s: ${runs:-?} inputs, no crash"
rm -rf "$work"

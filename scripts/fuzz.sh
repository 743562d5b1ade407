#!/usr/bin/env bash
# Runs libFuzzer targets for a bounded time each, on a copy of each one's seed corpus
# (tests/fuzz/corpus/<target>/), so the committed seeds are never rewritten. As many run at once as
# there are processors. Exits non-zero when a fuzzer finds a fault; the failing inputs are kept and
# named, with the fuzzer's log.
#   scripts/fuzz.sh <seconds> <fuzzer binary>...
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 <seconds> <fuzzer binary>..." >&2
    exit 2
fi
seconds=$1
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/common.sh"

# fuzz_one BINARY: one target's run; its line on success, its log and failing inputs on failure.
fuzz_one() {
    local fuzzer name work status=0 runs
    fuzzer=$(realpath "$1")
    name=$(basename "$fuzzer")
    work=$(mktemp -d)
    mkdir "$work/corpus" "$work/crashes"
    cp "$root/tests/fuzz/corpus/$name"/* "$work/corpus/"
    # The fuzzer's own log is long; it is shown only when the run fails.
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$work/crashes/" "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/fuzz.log" >&2
        echo "fuzzing $name failed (exit $status); inputs that failed are in $work/crashes" >&2
        return "$status"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
    echo "fuzzing $name for $seconds s: ${runs:-?} inputs, no fault"
    rm -rf "$work"
}

failed=0
running=0
for fuzzer in "$@"; do
    if [ ! -d "$root/tests/fuzz/corpus/$(basename "$fuzzer")" ]; then
        echo "$fuzzer: no seeds in tests/fuzz/corpus/$(basename "$fuzzer")" >&2
        exit 2
    fi
done
for fuzzer in "$@"; do
    if [ "$running" -ge "$(jobs)" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz_one "$fuzzer" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"

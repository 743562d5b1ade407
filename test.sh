#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs the whole suite: every test through
# CTest, then the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded
# fuzz run of every reader of outside input, 30 s each. Exits non-zero on any failure. TOVRILA_PRESET=ci
# builds with every warning an error (the ci and ci-sanitize presets), as .ci/run does.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
ensure_packages

preset=${TOVRILA_PRESET:-default}
case "$preset" in
default) sanitize=sanitize ;;
ci) sanitize=ci-sanitize ;;
*) echo "test.sh: TOVRILA_PRESET is default or ci, not $preset" >&2; exit 2 ;;
esac

scripts/check-format.sh

build_preset "$preset"
ctest --preset "$preset" --parallel "$(jobs)"

build_preset "$sanitize"
ctest --preset "$sanitize" --parallel "$(jobs)"
scripts/fuzz.sh 30 "build/$sanitize"/tests/fuzz/{design_reader,recovery_copy,recent_designs,recently_used_xbel,command_line}_fuzz
echo "test.sh: every stage passed"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite: every test through CTest, then the core
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzz run of every
# reader of outside input, 30 s each. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
ensure_packages

build_preset default
ctest --preset default --parallel "$(jobs)"

build_preset sanitize
ctest --preset sanitize --parallel "$(jobs)"
scripts/fuzz.sh 30 build/sanitize/tests/fuzz/{design_reader,recovery_copy,recent_designs,recently_used_xbel,command_line}_fuzz
echo "test.sh: every stage passed"

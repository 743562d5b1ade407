#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite: every test through CTest, then the core
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzz run of the
# design file reader. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
ensure_packages

build_preset default
ctest --preset default --parallel "$(jobs)"

build_preset sanitize
ctest --preset sanitize --parallel "$(jobs)"
scripts/fuzz.sh build/sanitize/tests/fuzz/design_reader_fuzz 30
echo "test.sh: every stage passed"

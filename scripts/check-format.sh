#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what the repository's .clang-format makes of it,
# naming each line. The tree is formatted with Debian 12's clang-format 14; another version formats some
# constructs differently, so the check refuses to run with one.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(clang-format --version)
case "$version" in
*"version 14."*) ;;
*) echo "check-format.sh needs clang-format 14 (Debian 12), found: $version" >&2; exit 2 ;;
esac
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "check-format.sh: every C++ file is formatted"

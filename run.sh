#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tovrila.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
ensure_packages
build_preset default tovrila
exec build/default/app/tovrila "$@"

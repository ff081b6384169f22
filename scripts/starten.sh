#!/usr/bin/env bash
# Installs dependencies, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh
bash scripts/bauen.sh --target zqlohn
exec "${BUILD_DIR:-build}/zqlohn" "$@"

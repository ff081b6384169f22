#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test.
# Idempotent: when every package is present it prints nothing and asks apt nothing.
set -euo pipefail
PAKETE=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-tools-dev
  libsqlite3-dev sqlite3 libssl-dev libzip-dev qt6-charts-dev libqt6opengl6-dev
  libxml2-dev libxml2-utils zlib1g-dev qtkeychain-qt6-dev openssl
  zip unzip poppler-utils python3 qttranslations5-l10n qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
)
fehlend=()
for p in "${PAKETE[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${fehlend[@]}" >/dev/null

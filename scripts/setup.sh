#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and take screenshots of tuvo.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n
  libhidapi-dev libudev-dev
  libgl-dev libxkbcommon-dev
  fonts-noto-cjk fonts-dejavu-core
  xvfb xauth imagemagick x11-apps
  clang libclang-rt-dev ccache
  desktop-file-utils appstream
  poppler-utils
  lowdown  # makes the tuvo-cli man page from docs/tuvo-cli.md at build time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

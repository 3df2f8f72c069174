#!/usr/bin/env bash
# Installs the Debian 12 packages Davav needs to build, test and run.
# Skips apt-get entirely when every package is already installed.
set -euo pipefail
PACKAGES=(
    build-essential cmake pkg-config git
    clang libclang-rt-14-dev clang-format clang-tidy
    libgtest-dev libgmock-dev libbenchmark-dev
    libpng-dev zlib1g-dev
    qt6-base-dev libgl-dev libxcb1-dev libxcb-shm0-dev fonts-dejavu-core
    xvfb xauth xdotool x11-apps imagemagick
    librsvg2-bin desktop-file-utils appstream man-db
)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs, but only those that are missing,
# so a second run is quiet and takes a moment.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ ccache
  qt6-base-dev qt6-svg-dev libgl-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql
  postgresql
  libzip-dev libpugixml-dev libssl-dev zlib1g-dev
  libsdl2-dev libsndfile1-dev libxmp-dev libfftw3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  fonts-dejavu-core fonts-liberation2
  xvfb xdotool x11-apps x11-utils netpbm
  desktop-file-utils appstream lintian dpkg-dev file gzip gettext binutils util-linux
  poppler-utils libgettextpo-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

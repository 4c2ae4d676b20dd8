#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ondavel need, when any is missing.
# Uses apt-get as root and sudo otherwise; safe to run again. Further package names may be given.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-14 llvm-14 libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev libjpeg-dev libpng-dev libtiff-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig fonts-dejavu-core fonts-wine xvfb xauth x11-utils xdotool imagemagick
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

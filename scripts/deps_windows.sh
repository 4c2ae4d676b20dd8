#!/usr/bin/env bash
# Installs what building Ondavel.exe and running its tests under wine need, when any is missing: the
# mingw-w64 cross compiler for 32-bit Windows, googletest's sources (built with that compiler), and
# wine with its 32-bit half (which needs the i386 architecture), plus Xvfb for the tests' display.
# Uses apt-get as root and sudo otherwise; safe to run again.
set -euo pipefail

packages=(
  cmake g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686 googletest
  wine wine32:i386 xvfb xauth x11-utils xdotool imagemagick
)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

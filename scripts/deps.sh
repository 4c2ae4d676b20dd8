#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ondavel need, when any is missing.
# Uses apt-get as root and sudo otherwise; safe to run again. Further package names may be given.
set -euo pipefail

exec bash "$(dirname "$0")/install_packages.sh" \
  build-essential cmake pkg-config clang-14 llvm-14 libclang-rt-14-dev \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev libjpeg-dev libpng-dev libtiff-dev libx11-dev \
  libatk1.0-dev libatk-bridge2.0-dev libglib2.0-dev libdbus-1-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  fontconfig fonts-dejavu-core fonts-wine xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick \
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi python3-gi gir1.2-gtk-3.0 \
  openbox libxdamage-dev \
  "$@"

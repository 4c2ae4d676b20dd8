#!/usr/bin/env bash
# Installs what building Ondavel.exe and running its tests under wine need, when any is missing: the
# mingw-w64 cross compiler for 32-bit Windows, googletest's sources (built with that compiler), and
# wine with its 32-bit half (which needs the i386 architecture), plus Xvfb for the tests' display,
# openbox, the window manager of the end-to-end cases about the desktop, and NSIS and unzip for the
# packages (scripts/check_windows_package.sh).
# Uses apt-get as root and sudo otherwise; safe to run again.
set -euo pipefail

exec bash "$(dirname "$0")/install_packages.sh" \
  cmake gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686 googletest \
  wine wine32:i386 xvfb xauth x11-utils xdotool imagemagick openbox nsis unzip

#!/usr/bin/env bash
# Regenerates one piece of the program's artwork in res/: banner, icon or jellyfish.
#   bash tools/make_art.sh banner      -> res/banner.bmp
#   bash tools/make_art.sh icon        -> res/Ondavel.ico and packaging/icons/SIZE.png
#   bash tools/make_art.sh jellyfish   -> res/JellyFish.jpg
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-}
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cxx() { g++ -std=c++20 -O2 -Wall -Wextra -Werror "$@"; }

case "$what" in
banner)
  cxx tools/banner.cpp -o "$build/banner" $(pkg-config --cflags --libs freetype2)
  "$build/banner" res/banner.bmp "$(fc-match -f '%{file}' 'DejaVu Sans:bold')"
  ;;
icon)
  cxx tools/icon.cpp -o "$build/icon" $(pkg-config --cflags --libs libpng)
  mkdir -p packaging/icons
  "$build/icon" res/Ondavel.ico packaging/icons
  ;;
jellyfish)
  cxx tools/jellyfish.cpp -o "$build/jellyfish" $(pkg-config --cflags --libs libjpeg)
  "$build/jellyfish" res/JellyFish.jpg
  ;;
*)
  echo "usage: $0 banner|icon|jellyfish" >&2
  exit 2
  ;;
esac

#!/usr/bin/env bash
# Builds Ondavel.exe (build-windows/bin/, with "JellyFish.jpg" beside it) and runs its in-process
# tests under wine on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps_windows.sh
cmake --preset windows
cmake --build --preset windows -j "$(nproc)"
source scripts/wine_env.sh
ctest --preset windows

#!/usr/bin/env bash
# Builds Ondavel and starts it. Without a display it runs under a virtual one (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target ondavel
cd build/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under a virtual X server (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1024x768x24" ./ondavel "$@"
fi
exec ./ondavel "$@"

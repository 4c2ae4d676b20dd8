#!/usr/bin/env bash
# Runs a Windows program under wine in the environment of scripts/wine_env.sh (CTest's emulator for
# the Windows build). Uses the prefix and display the caller set up, or sets them up itself.
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  source "$(dirname "$0")/wine_env.sh"
fi
exec wine "$@"

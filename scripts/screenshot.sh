#!/usr/bin/env bash
# Makes docs/screenshot.png, both dialogs running on a virtual X server, and docs/screenshot-200.png, the
# main dialog on a 200 % desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default -j "$(nproc)" --target ondavel wm_close
mkdir -p docs
export ONDAVEL=$PWD/build/bin/ondavel WM_CLOSE=$PWD/build/tests/e2e/wm_close ONDAVEL_SOURCE_DIR=$PWD \
  E2E_WORK=$PWD/build/tests/e2e/work
SCREENSHOT=$PWD/docs/screenshot.png bash tests/e2e/e2e.sh screenshot
SCREENSHOT=$PWD/docs/screenshot-200.png bash tests/e2e/e2e.sh screenshot_200

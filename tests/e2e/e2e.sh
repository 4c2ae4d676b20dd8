#!/usr/bin/env bash
# Runs one end-to-end case (case_CASE, from cases/*.sh, made of lib/session.sh's steps) for
# build/bin/ondavel on a private Xvfb server, or for Ondavel.exe under wine when E2E_DRIVER names
# tests/e2e/wine.sh, which redefines how the program is started and measured.
# Usage: e2e.sh CASE    (ONDAVEL, WM_CLOSE, ONDAVEL_SOURCE_DIR and E2E_WORK come from CTest)
set -euo pipefail

: "${ONDAVEL:?path of the program}" "${WM_CLOSE:?path of wm_close}" "${ONDAVEL_SOURCE_DIR:?}" "${E2E_WORK:?}"
case_name=${1:?case}
work="$E2E_WORK/$case_name"
rm -rf "$work" && mkdir -p "$work"
bin_dir=$(dirname "$ONDAVEL")
source "$ONDAVEL_SOURCE_DIR/scripts/private_xvfb.sh"
app_pid=""
wm_pid=""
private_session --keep-work app_pid wm_pid # the case's folder stays for CTest to show

e2e_dir=$(dirname "${BASH_SOURCE[0]}")
source "$e2e_dir/lib/session.sh"
for cases in "$e2e_dir"/cases/*.sh; do source "$cases"; done

# Another build's way of starting and measuring the program (tests/e2e/wine.sh for Ondavel.exe).
[ -z "${E2E_DRIVER:-}" ] || source "$E2E_DRIVER"
"case_$case_name"
echo "PASS ($case_name)"

# shellcheck shell=bash
# Sourced by the scripts that drive the program on a screen of their own: start_private_xvfb starts
# an Xvfb that picks a free display itself (-displayfd), so that several such scripts can run at once
# and none takes a display that is in use. Stopping it is the caller's, through xvfb_pid.
#
# start_private_xvfb WORK_DIR WIDTHxHEIGHTxDEPTH [LOG]: sets xvfb_pid and exports DISPLAY; returns
# non-zero when the server has not named its display within 5 s. LOG defaults to /dev/null.
start_private_xvfb() {
  local work=$1 screen=$2 log=${3:-/dev/null}
  : >"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/displayfd" 2>"$log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
  [ -s "$work/displayfd" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$work/displayfd")"
}

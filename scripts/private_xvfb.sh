# shellcheck shell=bash
# Sourced by the scripts that drive the program on a screen of their own: a private X server and the
# cleanup at exit, written once.
#
# private_session [--keep-work] VAR...: makes $work a new temporary folder (unless $work is already
# set) and installs the EXIT trap. At exit it kills the processes whose ids the named variables hold at
# that moment (in the order given), calls session_cleanup when the script defines one (a wine server,
# say), stops the X server of start_private_xvfb, and removes $work, unless --keep-work was given or
# KEEP_WORK is set.
#
# start_private_xvfb WORK_DIR WIDTHxHEIGHTxDEPTH [LOG]: starts an Xvfb that picks a free display itself
# (-displayfd), so that several such scripts can run at once and none takes a display that is in use;
# -noreset, since a server that resets when its last client leaves refuses clients that come meanwhile.
# Sets xvfb_pid and exports DISPLAY; returns non-zero when the server has not named its display within
# 5 s. LOG defaults to /dev/null.
xvfb_pid=""

private_session() {
  session_remove_work=1
  if [ "${1:-}" = --keep-work ]; then
    session_remove_work=""
    shift
  fi
  session_pids=("$@")
  [ -n "${work:-}" ] || work=$(mktemp -d)
  trap end_private_session EXIT
}

end_private_session() {
  local name
  for name in "${session_pids[@]}"; do
    [ -n "${!name:-}" ] && kill "${!name}" 2>/dev/null || true
  done
  ! declare -F session_cleanup >/dev/null || session_cleanup
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$session_remove_work" ] || [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}

start_private_xvfb() {
  local work=$1 screen=$2 log=${3:-/dev/null}
  : >"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/displayfd" 2>"$log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
  [ -s "$work/displayfd" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$work/displayfd")"
}

#!/usr/bin/env bash
# Resident memory of the program as the demo dialog is opened and closed again and again, on a private
# Xvfb: prints VmRSS after each checkpoint. Usage: scripts/dialog_memory.sh [CYCLES...] (default 10 500)
set -euo pipefail
checkpoints=("${@:-10}")
[ $# -gt 0 ] || checkpoints=(10 500)
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/bin/ondavel"
work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/displayfd" 2>/dev/null &
xvfb_pid=$!
until [ -s "$work/displayfd" ]; do sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
(cd "$root/build/bin" && exec "$program") 2>"$work/err" &
app_pid=$!
visible() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | tail -n1 || true; }
wait_for() { for _ in $(seq 400); do [ -n "$(visible "$1")" ] && return 0; sleep 0.02; done; echo "no '$1'" >&2; exit 1; }
wait_gone() { for _ in $(seq 400); do [ -z "$(visible "$1")" ] && return 0; sleep 0.02; done; echo "'$1' stays" >&2; exit 1; }
wait_for '^Ondavel$'
eval "$(xdotool getwindowgeometry --shell "$(visible '^Ondavel$')")"
xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4)) sleep 0.1 key Tab sleep 0.05 key Tab # focus "Another Demo"
cycle=0
for target in "${checkpoints[@]}"; do
  while [ "$cycle" -lt "$target" ]; do
    xdotool key space
    wait_for '^Dialog$'
    # The demo dialog opens centred over the main dialog, so the pointer is over it: Esc reaches it.
    xdotool key Escape
    wait_gone '^Dialog$'
    cycle=$((cycle + 1))
  done
  sleep 0.5
  echo "after $cycle cycles: $(grep VmRSS /proc/"$app_pid"/status | tr -s ' ')"
done
xdotool key Escape
wait "$app_pid" || true
app_pid=""

#!/usr/bin/env bash
# Measurements of the program's demo dialog on a private Xvfb (needs build/bin/ondavel, Xvfb, xdotool):
#   scripts/measure_demo.sh steps PICTURE [SECONDS]  steps per second the effect gets for that picture,
#                                                    counted by gdb (the demo surface's CRenderer::Present)
#   scripts/measure_demo.sh memory [CYCLES...]       resident memory after opening and closing the demo
#                                                    dialog that many times (default 10 500)
set -euo pipefail
mode=${1:?steps or memory}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/private_xvfb.sh"
program="$root/build/bin/ondavel"
app_pid=""
private_session app_pid

visible() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | tail -n1 || true; }
wait_for() {
  for _ in $(seq 1000); do [ -n "$(visible "$1")" ] && return 0; sleep 0.02; done
  cat "$work/err" >&2
  echo "no window '$1'" >&2
  exit 1
}
wait_gone() {
  for _ in $(seq 1000); do [ -z "$(visible "$1")" ] && return 0; sleep 0.02; done
  echo "window '$1' stays" >&2
  exit 1
}

# start DIR: the program on a new server, in DIR, with the keyboard focus on "Another Demo".
start() {
  start_private_xvfb "$work" 1024x768x24
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  (cd "$1" && exec "$program") 2>"$work/err" &
  app_pid=$!
  wait_for '^Ondavel$'
  eval "$(xdotool getwindowgeometry --shell "$(visible '^Ondavel$')")"
  xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4)) sleep 0.1 key Tab sleep 0.05 key Tab
}

finish() {
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

steps() {
  local picture width seconds=${2:-10}
  picture=$(realpath "${1:?picture file}")
  width=$(identify -format '%w' "$picture")
  ln -s "$picture" "$work/JellyFish.jpg"
  start "$work"
  xdotool key space
  wait_for '^Dialog$'
  cat >"$work/count.py" <<PY
import gdb, time
class Draws(gdb.Breakpoint):
    times = []
    def stop(self):
        if int(gdb.parse_and_eval("this->m_nWidth")) == $width:
            self.times.append(time.monotonic())
        return False
Draws("CRenderer::Present", internal=True)
def report(event):
    t = Draws.times
    if len(t) > 1:
        print("steps: %d in %.2f s: %.2f per second" % (len(t) - 1, t[-1] - t[0], (len(t) - 1) / (t[-1] - t[0])))
    else:
        print("steps: %d" % len(t))
gdb.events.exited.connect(report)
PY
  # Esc after the measuring time ends the demo dialog, a second one the program; gdb then reports.
  (sleep "$seconds"; xdotool key Escape sleep 0.5 key Escape) &
  gdb -q -p "$app_pid" -batch -ex "source $work/count.py" -ex continue 2>/dev/null | grep '^steps' || true
  finish
}

memory() {
  local checkpoints=("$@") cycle=0
  [ $# -gt 0 ] || checkpoints=(10 500)
  start "$root/build/bin"
  for target in "${checkpoints[@]}"; do
    while [ "$cycle" -lt "$target" ]; do
      xdotool key space
      wait_for '^Dialog$'
      # The demo dialog opens centred over the main dialog, under the pointer: Esc reaches it.
      xdotool key Escape
      wait_gone '^Dialog$'
      cycle=$((cycle + 1))
    done
    sleep 0.5
    echo "after $cycle cycles: $(grep VmRSS /proc/"$app_pid"/status | tr -s ' \t' ' ')"
  done
  xdotool key Escape
  finish
}

case $mode in
steps | memory) "$mode" "$@" ;;
*) echo "usage: $0 steps PICTURE [SECONDS] | memory [CYCLES...]" >&2; exit 2 ;;
esac

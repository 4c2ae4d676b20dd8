#!/usr/bin/env bash
# How many effect steps per second the demo dialog gets for a given picture, measured on a private
# Xvfb: gdb counts the demo surface's draws (CRenderer::Present with the picture's width) for a while.
# Usage: scripts/steps_per_second.sh PICTURE [SECONDS]   (needs build/bin/ondavel, Xvfb, xdotool, gdb)
set -euo pipefail
picture=$(realpath "${1:?picture file}")
seconds=${2:-10}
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

width=$(identify -format '%w' "$picture")
ln -s "$picture" "$work/JellyFish.jpg"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/displayfd" 2>/dev/null &
xvfb_pid=$!
until [ -s "$work/displayfd" ]; do sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
(cd "$work" && exec "$program") 2>"$work/err" &
app_pid=$!
window() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | tail -n1 || true; }
for _ in $(seq 200); do [ -n "$(window '^Ondavel$')" ] && break; sleep 0.05; done
main=$(window '^Ondavel$')
[ -n "$main" ] || { cat "$work/err" >&2; echo "no main dialog" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4)) sleep 0.1 key Tab sleep 0.05 key Tab sleep 0.05 key space
for _ in $(seq 600); do [ -n "$(window '^Dialog$')" ] && break; sleep 0.05; done
[ -n "$(window '^Dialog$')" ] || { cat "$work/err" >&2; echo "no demo dialog" >&2; exit 1; }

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
wait "$app_pid" 2>/dev/null || true
app_pid=""

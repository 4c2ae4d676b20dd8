#!/usr/bin/env bash
# The whole program's CPU use under Xvfb, in per cent of one core, from the process's own accounting
# (utime + stime of /proc/PID/stat over wall time), for the main dialog alone and with the demo dialog
# open. A second run, with present_log.c preloaded, counts each window's surface updates over the same
# phases: the mean time between them is the period of the steps that drive them.
# Usage: bench/cpu_usage.sh [BUILD_DIR] [SECONDS]    (needs Xvfb, xdotool and a C compiler)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/private_xvfb.sh"
app_pid=""
private_session app_pid

cc -O2 -shared -fPIC -o "$work/present_log.so" "$here/present_log.c" -ldl

# A screen large enough for the demo dialog.
start_private_xvfb "$work" 1920x1080x24 "$work/xvfb.log"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
xdotool mousemove 0 0

wait_window() {
  for _ in $(seq 400); do
    id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | tail -n1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.05
  done
  echo "no window titled '$1'" >&2
  exit 1
}

# Keys go to the window under the pointer: park it on the dialog's bottom-left corner, off the picture.
park_pointer() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4))
  sleep 0.1
}

ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
now() { date +%s.%N; }

# phase NAME: sleeps through the measured span, then prints the CPU use and appends the span's bounds
# to $work/phases.
phase() {
  local t0 c0 t1 c1
  t0=$(now) c0=$(ticks)
  sleep "$seconds"
  t1=$(now) c1=$(ticks)
  echo "$1 $t0 $t1" >>"$work/phases"
  awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v t0="$t0" -v t1="$t1" -v name="$1" \
    'BEGIN { printf "  %-22s %5.2f %% of one core over %.1f s\n", name, 100 * c / hz / (t1 - t0), t1 - t0 }'
}

# run: the program, its main dialog, then the demo dialog opened with Tab, Tab, Space (OK, Cancel,
# "Another Demo"); each measured after a settling second.
run() {
  : >"$work/phases"
  (cd "$build/bin" && exec ./ondavel) >"$work/app.out" 2>&1 &
  app_pid=$!
  local main
  main=$(wait_window '^Ondavel$')
  sleep 1
  phase main_dialog
  park_pointer "$main"
  xdotool key Tab sleep 0.05 key Tab sleep 0.05 key space
  wait_window '^Dialog$' >/dev/null
  sleep 1
  phase demo_dialog_open
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

echo "CPU, per cent of one core (${seconds} s each):"
run

echo "Window-surface updates (a second run, with the update log preloaded):"
exec 4>"$work/presents"
export LD_PRELOAD="$work/present_log.so" PRESENT_LOG_FD=4
run >/dev/null
unset LD_PRELOAD PRESENT_LOG_FD
exec 4>&-
# For each phase and window: the updates within the span and the mean time between them.
while read -r name t0 t1; do
  awk -v t0="$t0" -v t1="$t1" -v name="$name" '
    { t = $1 / 1e9 }
    t >= t0 && t <= t1 { if (!($2 in n)) first[$2] = t; n[$2]++; last[$2] = t }
    END {
      for (w in n)
        if (n[w] > 1)
          printf "  %-22s window %s: %d updates, one every %.2f ms\n", name, w, n[w],
                 1000 * (last[w] - first[w]) / (n[w] - 1)
    }' "$work/presents"
done <"$work/phases"

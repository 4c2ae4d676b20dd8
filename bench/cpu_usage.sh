#!/usr/bin/env bash
# The whole program under Xvfb, both builds in one run: the Linux build and Ondavel.exe under wine, one
# after the other, ROUNDS times. Each build goes through these phases, each after a settling second:
#   main_dialog         the main dialog alone, mouse still
#   demo                the demo dialog open over it (the 1024 x 768 picture), mouse still
#   stir                the left button held and the mouse circling over the picture
#   demo_4k, stir_4k    the same with a 3840 x 2160 picture
# CPU is per cent of one core from each process's own accounting (utime + stime of /proc/PID/stat over
# wall time, counted in clock ticks of 10 ms): the program, the X server, and under wine the wineserver;
# wine's other processes of the prefix (services, explorer, ...) are shown apart.
# Steps per second: on Linux bench/present_log.c, preloaded, logs each step's draw and each
# window-surface update with the pixels it sends; for both builds bench/damage_log.c logs what reaches
# the screen (the X server's DAMAGE reports on the picture's window), grouped into frames.
# Usage: bench/cpu_usage.sh [SECONDS] [ROUNDS] [STIR_SECONDS]     (defaults 20, 1, 10)
#   ONDAVEL_LINUX_BUILD, ONDAVEL_WINE_BUILD: build trees (default build and build-windows beside bench/);
#     wine's prefix is the latter's
#   BUILDS: which to run and in what order (default "linux windows"); an entry LABEL=DIR runs the build
#     tree DIR under that label, a Linux one when LABEL starts with "linux", else a Windows one (to
#     compare two builds of one kind in one run)
#   KEEP_WORK: when set, the folder of logs stays
# Needs Xvfb, xdotool, ImageMagick, wine, a C compiler and libxdamage-dev.
set -euo pipefail

seconds=${1:-20}
rounds=${2:-1}
stir_seconds=${3:-10}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
linux_build=$(cd "${ONDAVEL_LINUX_BUILD:-$root/build}" && pwd)
wine_build=$(cd "${ONDAVEL_WINE_BUILD:-$root/build-windows}" && pwd)
builds=${BUILDS:-linux windows}
kind_of() { [[ $1 == linux* ]] && echo linux || echo windows; }
dir_of() { # dir_of ENTRY: the build tree of a BUILDS entry
  case $1 in
  *=*) (cd "${1#*=}" && pwd) ;;
  linux*) echo "$linux_build" ;;
  *) echo "$wine_build" ;;
  esac
}
source "$root/scripts/private_xvfb.sh"
app_pid="" damage_pid=""
session_cleanup() { [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true; }
private_session damage_pid app_pid

cc -O2 -shared -fPIC $(pkg-config --cflags sdl2) -o "$work/present_log.so" "$here/present_log.c" -ldl
cc -O2 -o "$work/damage_log" "$here/damage_log.c" -lXdamage -lX11

# The pictures: the program's own, and the same scaled to 3840 x 2160; the program opens the one in its
# current directory.
mkdir -p "$work/1k" "$work/4k"
cp "$linux_build/bin/JellyFish.jpg" "$work/1k/JellyFish.jpg"
convert "$work/1k/JellyFish.jpg" -resize '3840x2160!' -quality 90 "$work/4k/JellyFish.jpg"

start_private_xvfb "$work" 1920x1080x24 "$work/xvfb.log"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
xdotool mousemove 0 0
if [[ " $builds" == *" windows"* ]]; then
  ONDAVEL_WINE_DISPLAY=$DISPLAY ONDAVEL_WINE_BUILD=$wine_build source "$root/scripts/wine_env.sh"
  # One wine server for the whole run, its start-up over before anything is measured.
  wineserver -p
  wine wineboot >/dev/null 2>&1
fi

now() { date +%s.%N; }
ticks() { # ticks PID...: utime + stime of those processes, in clock ticks
  local sum=0 pid t
  for pid in "$@"; do
    t=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)
    sum=$((sum + t))
  done
  echo "$sum"
}

# The processes of our wine prefix, by their command line: the program's, the wineserver's, the rest.
wine_pids() { # wine_pids program|server|other
  local pid cmd
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    cmd=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") || continue
    case $1 in
    program) [[ $cmd == *Ondavel.exe* ]] && echo "$pid" ;;
    server) [[ $cmd == *wineserver* ]] && echo "$pid" ;;
    other) [[ $cmd != *Ondavel.exe* && $cmd == *[.][eE][xX][eE]* ]] && echo "$pid" ;;
    esac
  done
  return 0
}

find_window() { # find_window TITLE-REGEX: the visible window with that title (ours is the only program)
  local id
  for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.05
  done
  echo "no window titled '$1' ($build)" >&2
  exit 1
}

results="$work/results"
: >"$results"
# measure PHASE: sleeps through the span, then appends "round build phase t0 t1 program server x other"
# (ticks) to $results.
measure() {
  local t0 t1 p0 p1 s0 s1 x0 x1 o0 o1 program server other
  program=$([ "$kind" = linux ] && echo "$app_pid" || wine_pids program)
  server=$([ "$kind" = linux ] || wine_pids server)
  other=$([ "$kind" = linux ] || wine_pids other)
  t0=$(now) p0=$(ticks $program) s0=$(ticks $server) x0=$(ticks "$xvfb_pid") o0=$(ticks $other)
  sleep "$seconds"
  t1=$(now) p1=$(ticks $program) s1=$(ticks $server) x1=$(ticks "$xvfb_pid") o1=$(ticks $other)
  echo "$round $build $1 $t0 $t1 $((p1 - p0)) $((s1 - s0)) $((x1 - x0)) $((o1 - o0))" >>"$results"
}

# stir PHASE WINDOW: the left button held and the mouse circling over the window's middle, 50 moves a
# second, while the X server's reports are logged; appends "round build phase frames span" to $frames.
frames="$work/frames"
: >"$frames"
stir() {
  local X Y WIDTH HEIGHT SCREEN t0 t1
  eval "$(xdotool getwindowgeometry --shell "$2")"
  local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2)) r=$((HEIGHT / 3))
  "$work/damage_log" >"$work/damage" &
  damage_pid=$!
  for _ in $(seq 100); do grep -q ready "$work/damage" 2>/dev/null && break; sleep 0.02; done
  xdotool mousemove "$((cx + r))" "$cy" sleep 0.1 mousedown 1 sleep 0.2
  local moves
  moves=$(awk -v n=$((stir_seconds * 50)) -v cx="$cx" -v cy="$cy" -v r="$r" 'BEGIN {
    for (i = 0; i < n; i++) printf "mousemove %d %d sleep 0.02 ", cx + r * cos(i * 6.2832 / 40), cy + r * sin(i * 6.2832 / 40) }')
  t0=$(now)
  # shellcheck disable=SC2086
  xdotool $moves
  t1=$(now)
  xdotool mouseup 1
  kill "$damage_pid"
  wait "$damage_pid" 2>/dev/null || true
  damage_pid=""
  echo "$round $build $1 $t0 $t1 $X $Y $((X + WIDTH)) $((Y + HEIGHT))" >>"$work/stir_spans"
  # Frames: reports inside the window, a new frame after a gap of more than 10 ms.
  awk -v t0="$t0" -v t1="$t1" -v l="$X" -v t="$Y" -v r="$((X + WIDTH))" -v b="$((Y + HEIGHT))" \
    -v name="$round $build $1" '
    NF == 5 { s = $1 / 1e9 }
    NF == 5 && s >= t0 && s <= t1 && $2 < r && $2 + $4 > l && $3 < b && $3 + $5 > t {
      if (n == 0 || s - last > 0.010) { n++; if (n == 1) first = s }
      last = s
    }
    END { printf "%s %d %.3f\n", name, n, (n > 1 ? last - first : 0) }' "$work/damage" >>"$frames"
  # Park the pointer off the picture again.
  xdotool mousemove "$((X + 4))" "$((Y + HEIGHT - 4))"
}

# run PICTURE PHASES...: $build's program with that picture in its directory, through the phases named.
run() {
  local picture=$1 main demo suffix
  shift
  suffix=$([ "$picture" = 4k ] && echo _4k || true)
  if [ "$kind" = linux ]; then
    exec 4>>"$work/presents.$build"
    (cd "$work/$picture" && LD_PRELOAD="$work/present_log.so" PRESENT_LOG_FD=4 exec "$dir/bin/ondavel") \
      >"$work/app.out" 2>&1 &
    exec 4>&-
  else
    (cd "$work/$picture" && exec wine "$dir/bin/Ondavel.exe") >"$work/app.out" 2>&1 &
  fi
  app_pid=$!
  main=$(find_window '^Ondavel$')
  sleep 1
  for phase in "$@"; do
    case $phase in
    main_dialog) measure main_dialog ;;
    demo)
      # Keys go to the window under the pointer: park it on the main dialog's bottom-left corner, then
      # Tab, Tab, Space: from OK past Cancel to "Another Demo".
      eval "$(xdotool getwindowgeometry --shell "$main")"
      xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4)) sleep 0.1
      xdotool key Tab sleep 0.05 key Tab sleep 0.05 key space
      demo=$(find_window '^Dialog$')
      eval "$(xdotool getwindowgeometry --shell "$demo")"
      xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4))
      sleep 1
      measure "demo$suffix"
      ;;
    stir) stir "stir$suffix" "$demo" ;;
    esac
  done
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  sleep 1
}

for round in $(seq "$rounds"); do
  for entry in $builds; do
    build=${entry%%=*} kind=$(kind_of "$entry") dir=$(dir_of "$entry")
    echo "round $round: $build" >&2
    run 1k main_dialog demo stir
    run 4k demo stir
  done
done

hz=$(getconf CLK_TCK)
echo "CPU, per cent of one core over ${seconds} s; the target counts the program, the X server and the wineserver:"
printf '  %-5s %-12s %-12s %8s %8s %8s %8s %12s\n' round build phase program Xvfb server sum 'other wine'
awk -v hz="$hz" '{
    pct = 100 / hz / ($5 - $4)
    printf "  %-5s %-12s %-12s %8.2f %8.2f %8s %8.2f %12s\n", $1, $2, $3, $6 * pct, $8 * pct,
           ($2 ~ /^linux/ ? "-" : sprintf("%.2f", $7 * pct)), ($6 + $7 + $8) * pct,
           ($2 ~ /^linux/ ? "-" : sprintf("%.2f", $9 * pct))
  }' "$results"

echo "Frames reaching the screen while stirring (${stir_seconds} s), per second:"
awk '{ printf "  %-5s %-12s %-12s %6.2f  (%d frames)\n", $1, $2, $3, ($5 > 0 ? ($4 - 1) / $5 : 0), $4 }' "$frames"

for log in "$work"/presents.*; do
  [ -s "$log" ] || continue
  build=${log##*/presents.}
  echo "$build, per window (by its size) and phase: steps drawn and surface updates, per second, and"
  echo "the pixels the updates sent, per step:"
  cat "$results" "$work/stir_spans" | awk -v build="$build" '$2 == build { print $1, $3, $4, $5 }' |
    while read -r round name t0 t1; do
      awk -v t0="$t0" -v t1="$t1" -v name="$round $name" '
        { t = $1 / 1e9 }
        t >= t0 && t <= t1 { key = $3; if ($2 == "draw") draws[key]++; else { updates[key]++; pixels[key] += $4 } }
        END {
          for (w in draws)
            printf "  %-16s %-10s %6.2f steps/s %6.2f updates/s %10.0f pixels/step\n", name, w,
                   draws[w] / (t1 - t0), updates[w] / (t1 - t0), pixels[w] / draws[w]
        }' "$log"
    done
done

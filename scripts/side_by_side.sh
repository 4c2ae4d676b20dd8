#!/usr/bin/env bash
# Runs the Linux program (build/bin/ondavel) and Ondavel.exe under wine (build-windows/bin) one after the
# other on one virtual X server, measures what each shows, and prints a table: each dialog's client size
# and position, each button's rectangle (pixels and dialog units), the banner's first frame against the
# bitmap, and the exit status of every way out. Also writes docs/side_by_side.png: the two builds' dialogs.
#   scripts/side_by_side.sh [--no-picture]   (build both first: presets default and windows)
# Measurements come from the screen alone: X window geometry (wine draws its frames itself, so its X windows
# hold the whole window) and screenshots, where the buttons are the shapes on the dialog's plain background.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private_xvfb.sh
root=$PWD
[ -x build/bin/ondavel ] && [ -x build/bin/dialog_units ] && [ -f build-windows/bin/Ondavel.exe ] &&
  [ -f build-windows/bin/dialog_units.exe ] || {
  echo "build both first: cmake --build --preset default && cmake --build --preset windows" >&2
  exit 1
}
write_picture=1
[ "${1:-}" = "--no-picture" ] && write_picture=0

app_pid=""
session_cleanup() { [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true; } # this prefix's processes only
private_session app_pid

start_private_xvfb "$work" 1024x768x24
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
screen_w=1024 screen_h=768
ONDAVEL_WINE_DISPLAY=$DISPLAY source scripts/wine_env.sh
cc -o "$work/wm_close" tests/e2e/wm_close.c -lX11

convert res/banner.bmp -flip "$work/banner.png"

# use BUILD: sets how to run it and the frame its X windows carry around the client area.
use() {
  build=$1
  if [ "$build" = linux ]; then
    bin=$root/build/bin run=() frame=(0 0 0 0)
    units=$("$bin/dialog_units")
  else
    bin=$root/build-windows/bin run=(wine) frame=(3 22 3 3) # left top right bottom
    units=$(wine "$bin/dialog_units.exe" | tr -d '\r')
  fi
  read -r base_x base_y <<<"$units"
}

start() { # start DIR EXE
  (cd "$1" && exec "${run[@]}" "$2") >/dev/null 2>&1 &
  app_pid=$!
}
finish_app() { # finish_app: sets status once the program has ended (not in a subshell: only this shell can wait)
  status=0
  for _ in $(seq 200); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  wait "$app_pid" || status=$?
  app_pid=""
}
exe() { [ "$build" = linux ] && echo ./ondavel || echo Ondavel.exe; }

find_window() { # find_window TITLE-REGEX: the program's visible window with that title
  local id candidate
  for _ in $(seq 400); do
    id=""
    for candidate in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
      xprop -id "$candidate" WM_CLASS 2>/dev/null | grep -qi '"\(org\.ondavel\.\)\?ondavel\(\.exe\)\?"$' && id=$candidate
    done
    [ -n "$id" ] && echo "$id" && return
    sleep 0.05
  done
  echo "no window titled '$1' ($build)" >&2
  exit 1
}
rect() { # rect ID: window W H X Y and client CX CY CW CH
  eval "$(xdotool getwindowgeometry --shell "$1")"
  W=$WIDTH H=$HEIGHT
  CX=$((X + frame[0])) CY=$((Y + frame[1])) CW=$((W - frame[0] - frame[2])) CH=$((H - frame[1] - frame[3]))
}
park() { xdotool mousemove $((CX + 4)) $((CY + CH - 4)); sleep 0.1; }
# another_demo: from OK past Cancel to "Another Demo", then Space (after rect of the main dialog)
another_demo() {
  park
  xdotool key Tab sleep 0.05 key Tab sleep 0.05 key space
}

dlu_x() { echo $(((($1) * 8 + base_x) / (2 * base_x))); } # pixels to dialog units, rounded
dlu_y() { echo $(((($1) * 16 + base_y) / (2 * base_y))); }
# figure NAME PIXELS DLU: one row of this build's column.
figure() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$work/$build.table"; }
size_figure() { figure "$1" "$2 x $3" "$(dlu_x "$2") x $(dlu_y "$3")"; }
rect_figure() { figure "$1" "$2,$3 $4x$5" "$(dlu_x "$2"),$(dlu_y "$3") $(dlu_x "$4")x$(dlu_y "$5")"; }

# buttons SHOT NAME...: the shapes on the client area's plain background below TOP, left to right,
# as client rectangles, one row per NAME.
buttons() {
  local shot=$1 top=$2
  shift 2
  local bg
  bg=$(convert "$shot" -format "%[pixel:p{$((CX + 2)),$((CY + CH - 2))}]" info:)
  convert "$shot" -crop "${CW}x$((CH - top))+$CX+$((CY + top))" +repage -fill white -opaque "$bg" \
    -fill black +opaque white -define connected-components:verbose=true -connected-components 8 null: |
    awk '$NF == "gray(0)" || $NF == "srgb(0,0,0)" { split($2, g, /[x+]/); if (g[1] >= 20 && g[2] >= 10) print g[3], g[4], g[1], g[2] }' |
    sort -n >"$work/shapes"
  local name x y w h
  for name in "$@"; do
    read -r x y w h || { figure "$name" "not found" "-"; continue; }
    rect_figure "$name" "$x" $((y + top)) "$w" "$h"
  done <"$work/shapes"
}

measure() {
  use "$1"
  : >"$work/$build.table"
  figure "base units" "$base_x x $base_y" "4 x 8"

  # The main dialog and the demo dialog over it.
  start "$bin" "$(exe)"
  local main demo box
  main=$(find_window '^Ondavel$')
  sleep 0.3
  rect "$main"
  import -window root "$work/$build-main.png"
  size_figure "main: client" "$CW" "$CH"
  figure "main: window centre - screen centre" "$((X + W / 2 - screen_w / 2)),$((Y + H / 2 - screen_h / 2))" "-"
  convert "$work/$build-main.png" -crop "468x64+$CX+$CY" +repage "$work/shown.png"
  figure "main: banner's first frame" \
    "$(compare -metric AE "$work/shown.png" "$work/banner.png" null: 2>&1 | cut -d' ' -f1) of 29952 px differ" "-"
  buttons "$work/$build-main.png" 70 "main: Another Demo" "main: OK" "main: Cancel"
  local main_cx=$((X + W / 2)) main_cy=$((Y + H / 2))
  another_demo
  demo=$(find_window '^Dialog$')
  sleep 0.3
  rect "$demo"
  size_figure "demo: client" "$CW" "$CH"
  figure "demo: window centre - owner's centre" "$((X + W / 2 - main_cx)),$((Y + H / 2 - main_cy))" "-"
  sleep 0.3
  import -window root "$work/$build-demo.png"
  park
  xdotool key Escape
  sleep 0.3
  rect "$main"
  park
  xdotool key Escape # Enter would open the demo again: "Another Demo" has the focus
  finish_app
  figure "exit: Esc" "$status" "-"

  # Without a picture: the message box, then the demo dialog bare, where its buttons can be measured.
  mkdir -p "$work/text"
  echo "this is not a picture" >"$work/text/JellyFish.jpg"
  start "$work/text" "$bin/$(exe)"
  main=$(find_window '^Ondavel$')
  rect "$main"
  another_demo
  box=$(find_window '^$')
  sleep 0.3
  rect "$box"
  size_figure "message box: client" "$CW" "$CH"
  figure "message box: window centre - screen centre" "$((X + W / 2 - screen_w / 2)),$((Y + H / 2 - screen_h / 2))" "-"
  import -window root "$work/$build-box.png"
  buttons "$work/$build-box.png" $((CH / 2)) "message box: OK"
  park
  xdotool key Return
  sleep 0.3
  demo=$(find_window '^Dialog$')
  sleep 0.3
  rect "$demo"
  import -window root "$work/$build-bare.png"
  buttons "$work/$build-bare.png" $((CH * 3 / 4)) "demo: OK" "demo: Cancel"
  park
  xdotool key Escape
  sleep 0.3
  rect "$main"
  park
  xdotool key Escape
  finish_app

  # The other ways out.
  local way
  for way in enter ok_button cancel_button close_request alt_f4; do
    start "$bin" "$(exe)"
    main=$(find_window '^Ondavel$')
    rect "$main"
    park
    case $way in
    enter) xdotool key Return ;;
    ok_button) xdotool mousemove $((CX + CW * 225 / 317)) $((CY + CH * 81 / 95)) click 1 ;;
    cancel_button) xdotool mousemove $((CX + CW * 285 / 317)) $((CY + CH * 81 / 95)) click 1 ;;
    close_request) "$work/wm_close" "$main" ;;
    alt_f4) xdotool key alt+F4 ;;
    esac
    finish_app
    figure "exit: ${way/_/ }" "$status" "-"
  done
}

measure linux
measure wine

printf '| figure | Linux px | Linux DLU | Windows (wine) px | Windows (wine) DLU | agree |\n|---|---|---|---|---|---|\n'
paste "$work/linux.table" "$work/wine.table" | awk -F'\t' '{
  agree = ($2 == $5 && $3 == $6) ? "yes" : ($3 == $6 && $3 != "-" ? "in DLU" : "no")
  printf "| %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $5, $6, agree }'

if [ "$write_picture" = 1 ]; then
  # Each build's main dialog above its demo dialog (as first shown), the two builds side by side.
  for b in linux wine; do
    convert "$work/$b-main.png" -trim +repage "$work/$b-main-trim.png"
    convert "$work/$b-demo.png" -trim +repage "$work/$b-demo-trim.png"
    convert "$work/$b-main-trim.png" \( "$work/$b-demo-trim.png" -background black -gravity north -splice 0x8 \) \
      -background black -gravity center -append "$work/$b-both.png"
  done
  mkdir -p docs
  convert "$work/linux-both.png" \( "$work/wine-both.png" -background black -gravity west -splice 16x0 \) \
    -background black -gravity north +append docs/side_by_side.png
  echo "wrote docs/side_by_side.png"
fi

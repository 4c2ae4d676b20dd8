# shellcheck shell=bash
# What every end-to-end case is made of: the private X server, with or without a window manager; the
# program started, its windows found and measured, and its end waited for; screenshots taken and
# compared; keys and clicks sent. Sourced by e2e.sh; tests/e2e/wine.sh redefines what differs for
# Ondavel.exe under wine.

fail() { echo "FAIL ($case_name): $*" >&2; shot "$work/failure.png" || true; exit 1; }

note() { echo "-- $*"; }

# A private X server (scripts/private_xvfb.sh).
start_x() {
  start_private_xvfb "$work" 1024x768x24 "$work/xvfb.log" || fail "Xvfb did not start"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER GDK_SCALE ONDAVEL_SCALE # at 100 %: the screenshots are compared as drawn
  xdotool mousemove 0 0 # away from where the dialog will be
}

# A private X server with a window manager (openbox, as Debian ships it), for the cases about what the
# desktop sees of the program's windows.
start_desktop() {
  start_x
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.05
  done
  fail "openbox did not start: $(tail -n3 "$work/openbox.log")"
}

# start_app DIR [ARGS...]: runs the program with DIR as its current directory.
start_app() {
  local dir=$1
  shift
  (cd "$dir" && exec "$ONDAVEL" "$@") >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
}

# wait_window TITLE-REGEX: prints the id of the visible window with that title. Gives up at once when
# the program has exited or written to stderr, and shows what it wrote.
wait_window() {
  local id=""
  for _ in $(seq 400); do # up to 20 s: the machine may be busy with other tests
    id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | tail -n1 || true)
    [ -n "$id" ] && break
    if [ -s "$work/app.err" ] || ! kill -0 "$app_pid" 2>/dev/null; then
      kill -0 "$app_pid" 2>/dev/null || echo "-- the program exited" >&2
      sed 's/^/-- stderr: /' "$work/app.err" >&2
      fail "no window titled '$1'"
    fi
    sleep 0.05
  done
  [ -n "$id" ] || fail "no window titled '$1'"
  echo "$id"
}

# wait_gone ID: waits until the window is no longer visible.
wait_gone() {
  for _ in $(seq 100); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || return 0
    sleep 0.05
  done
  fail "window $1 is still there"
}

# x_geometry ID: sets X Y WIDTH HEIGHT of the X window on the screen (xwininfo's: xdotool's position is
# off by the frame inside a window manager's frame).
x_geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# geometry ID: sets X Y WIDTH HEIGHT of the client area; window_rect ID: of the whole window (the same
# here: the program's X window is its client area).
geometry() { x_geometry "$1"; }

window_rect() { geometry "$1"; }

# wait_exit: waits for the program (not in a subshell: only this shell can wait for it) and sets
# exit_status.
exit_status=""

wait_exit() {
  for _ in $(seq 200); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not exit"
  exit_status=0
  wait "$app_pid" || exit_status=$?
  app_pid=""
}

# expect_exit STATUS WHAT
expect_exit() {
  wait_exit
  [ "$exit_status" = "$1" ] || fail "$2 ended with $exit_status, expected $1"
}

# box_text_is TITLE TEXT: where the system can be asked (wine.sh), the message box shows exactly TEXT.
box_text_is() { :; }

shot() { import -window root "$1"; }

# crop IN OUT X Y W H
crop() { convert "$1" -crop "${5}x${6}+${3}+${4}" +repage "$2"; }

# differing IN1 IN2 [FUZZ]: number of pixels that differ.
differing() { compare -metric AE -fuzz "${3:-0}" "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }

# Keys go to the window under the pointer (no window manager): park the pointer on the dialog's bottom-left
# corner, away from the picture and the buttons.
park_pointer() {
  geometry "$1"
  xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4))
  sleep 0.1
}

# keyboard_to ID: the keys sent next go to the window: under a window manager it has the focus, without
# one the pointer rests on it.
keyboard_to() { if [ -n "$wm_pid" ]; then wait_focus "$1"; else park_pointer "$1"; fi; }

# close_demo_and_main DEMO MAIN: Esc on the demo dialog, then on the main dialog, each window holding the
# keyboard in turn ("Another Demo" has the focus, so Enter would open the demo again); the program ends
# with 2.
close_demo_and_main() {
  keyboard_to "$1"
  xdotool key Escape
  wait_gone "$1"
  keyboard_to "$2"
  xdotool key Escape
  expect_exit 2 "Esc on the main dialog"
}

# click_at ID X Y: a click at client point (X, Y)
click_at() {
  geometry "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# frame_boxes ID: "minimize maximize" as far as the window asks its window manager for them.
frame_boxes() {
  local hints functions boxes=""
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
  [ -n "$hints" ] || fail "window $1 asks nothing of the window manager's frame"
  functions=$(echo "$hints" | cut -d, -f2)
  (( functions & 8 )) && boxes="minimize"
  (( functions & 16 )) && boxes="$boxes maximize"
  echo "${boxes# }"
}

expected_banner() {
  convert "$ONDAVEL_SOURCE_DIR/res/banner.bmp" -flip "$work/banner_expected.png"
}

# open_demo MAIN-ID: Tab from OK past Cancel to "Another Demo", then Space. Closing the demo dialog gives the
# focus back to "Another Demo", so reopen_demo only presses Space.
open_demo() {
  park_pointer "$1"
  xdotool key Tab sleep 0.05 key Tab sleep 0.05 key space
}

reopen_demo() {
  park_pointer "$1"
  xdotool key space
}

demo_shown() { xdotool search --onlyvisible --name '^Dialog$' >/dev/null 2>&1; }

# wait_shown ID: waits until the window is viewable.
wait_shown() {
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" && return 0
    sleep 0.05
  done
  fail "window $1 is not shown"
}

# wait_focus ID: gives the keyboard focus up to 2 s to reach the window before keys are sent (wine may
# keep the X focus on another of its windows and route the keys itself, so this does not fail).
wait_focus() {
  for _ in $(seq 40); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
}

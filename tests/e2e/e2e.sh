#!/usr/bin/env bash
# End-to-end cases for build/bin/ondavel on a private Xvfb server (and for Ondavel.exe under wine, when
# E2E_DRIVER names tests/e2e/wine.sh, which redefines how the program is started and measured).
# Usage: e2e.sh CASE    (ONDAVEL, WM_CLOSE, ONDAVEL_SOURCE_DIR and E2E_WORK come from CTest)
set -euo pipefail

: "${ONDAVEL:?path of the program}" "${WM_CLOSE:?path of wm_close}" "${ONDAVEL_SOURCE_DIR:?}" "${E2E_WORK:?}"
case_name=${1:?case}
work="$E2E_WORK/$case_name"
rm -rf "$work" && mkdir -p "$work"
bin_dir=$(dirname "$ONDAVEL")
source "$ONDAVEL_SOURCE_DIR/scripts/private_xvfb.sh"
app_pid=""
private_session --keep-work app_pid # the case's folder stays for CTest to show

fail() { echo "FAIL ($case_name): $*" >&2; shot "$work/failure.png" || true; exit 1; }
note() { echo "-- $*"; }

# A private X server (scripts/private_xvfb.sh).
start_x() {
  start_private_xvfb "$work" 1024x768x24 "$work/xvfb.log" || fail "Xvfb did not start"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  xdotool mousemove 0 0 # away from where the dialog will be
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

# geometry ID: sets X Y WIDTH HEIGHT of the client area; window_rect ID: of the whole window (the same
# here: the program's X window is its client area).
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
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

# click_button ID CENTRE-X CENTRE-Y (client coordinates)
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

case_banner_and_layout() {
  start_x
  expected_banner
  start_app "$bin_dir"
  local id
  id=$(wait_window '^Ondavel$')
  window_rect "$id"
  note "main dialog at $X,$Y size ${WIDTH}x$HEIGHT"
  local cx=$(((1024 - WIDTH) / 2)) cy=$(((768 - HEIGHT) / 2))
  [ $((X - cx)) -ge -1 ] && [ $((X - cx)) -le 1 ] && [ $((Y - cy)) -ge -1 ] && [ $((Y - cy)) -le 1 ] ||
    fail "not centred: at $X,$Y, expected about $cx,$cy"
  geometry "$id"
  [ "$(frame_boxes "$id")" = "minimize" ] || fail "the main dialog's frame should offer only a minimise box"
  sleep 0.3 # a few steps, well before the first drop at 1.5 s
  shot "$work/main.png"
  crop "$work/main.png" "$work/banner_shown.png" "$X" "$Y" 468 64
  local diff
  diff=$(differing "$work/banner_shown.png" "$work/banner_expected.png")
  [ "$diff" = "0" ] || fail "banner differs from the artwork in $diff pixels"
  park_pointer "$id"
  xdotool key Escape
  expect_exit 2 "Esc"
}

case_stir() {
  start_x
  start_app "$bin_dir"
  local id
  id=$(wait_window '^Ondavel$')
  geometry "$id"
  sleep 0.3
  shot "$work/calm.png"
  crop "$work/calm.png" "$work/calm_banner.png" "$X" "$Y" 468 64
  xdotool mousemove $((X + 150)) $((Y + 30)) sleep 0.05 mousemove $((X + 170)) $((Y + 32)) sleep 0.05 \
    mousemove $((X + 190)) $((Y + 34))
  sleep 0.15
  shot "$work/stirred.png"
  crop "$work/stirred.png" "$work/stirred_banner.png" "$X" "$Y" 468 64
  local light
  light=$(differing "$work/calm_banner.png" "$work/stirred_banner.png")
  note "a light stir changed $light pixels"
  [ "$light" -gt 0 ] || fail "moving the mouse over the banner changed nothing"
  xdotool mousemove $((X + 300)) $((Y + 30)) mousedown 1 sleep 0.05 mousemove $((X + 320)) $((Y + 32)) \
    sleep 0.05 mousemove $((X + 340)) $((Y + 34)) mouseup 1
  sleep 0.15
  shot "$work/splashed.png"
  crop "$work/splashed.png" "$work/splashed_banner.png" "$X" "$Y" 468 64
  local heavy
  heavy=$(differing "$work/calm_banner.png" "$work/splashed_banner.png")
  note "a splash with the button held changed $heavy pixels"
  [ "$heavy" -gt "$light" ] || fail "a held button did not splash more ($heavy <= $light)"
  park_pointer "$id"
  xdotool key Return
  expect_exit 1 "Enter"
}

# exit_with WAY EXPECTED: starts the program, ends it one way, checks the status.
exit_with() {
  start_app "$bin_dir" --some "command line"
  local id
  id=$(wait_window '^Ondavel$')
  park_pointer "$id"
  case $1 in
  enter) xdotool key Return ;;
  escape) xdotool key Escape ;;
  alt_f4) xdotool key alt+F4 ;;
  close_request) "$WM_CLOSE" "$id" ;;
  cancel_button) click_at "$id" $((WIDTH * 285 / 317)) $((HEIGHT * 81 / 95)) ;;
  ok_button) click_at "$id" $((WIDTH * 225 / 317)) $((HEIGHT * 81 / 95)) ;;
  esac
  expect_exit "$2" "$1"
  note "$1 -> $exit_status"
}

case_exit_codes() {
  start_x
  exit_with enter 1
  exit_with ok_button 1
  exit_with escape 2
  exit_with cancel_button 2
  exit_with close_request 2
  exit_with alt_f4 2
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

case_demo_dialog() {
  start_x
  convert "$ONDAVEL_SOURCE_DIR/res/JellyFish.jpg" -flip "$work/jelly_expected.png"
  start_app "$bin_dir"
  local main
  main=$(wait_window '^Ondavel$')
  geometry "$main"
  local mx=$X my=$Y
  for round in 1 2 3; do
    if [ "$round" = 1 ]; then open_demo "$main"; else reopen_demo "$main"; fi
    local demo
    demo=$(wait_window '^Dialog$')
    geometry "$demo"
    note "demo dialog $round at $X,$Y size ${WIDTH}x$HEIGHT"
    [ -z "$(frame_boxes "$demo")" ] || fail "the demo dialog's frame should offer neither box"
    sleep 0.3
    shot "$work/demo$round.png"
    # The picture fills the client area from its top-left corner, shown upside down.
    crop "$work/demo$round.png" "$work/demo_shown.png" "$X" "$Y" 200 100
    crop "$work/jelly_expected.png" "$work/demo_expected.png" 0 0 200 100
    local diff
    diff=$(differing "$work/demo_shown.png" "$work/demo_expected.png" 3%)
    [ "$diff" -lt 100 ] || fail "the demo picture differs in $diff of 20000 pixels"
    if [ "$round" = 1 ]; then
      # The main dialog keeps rippling under the demo dialog (moved aside: it opens centred over it).
      xdotool windowmove "$demo" "$X" 0
      sleep 0.3
      shot "$work/aside.png"
      crop "$work/aside.png" "$work/main_a.png" "$mx" "$my" 468 64
      sleep 3.2
      shot "$work/later.png"
      crop "$work/later.png" "$work/main_b.png" "$mx" "$my" 468 64
      [ "$(differing "$work/main_a.png" "$work/main_b.png")" -gt 0 ] || fail "the banner stood still"
    fi
    park_pointer "$demo"
    if [ "$round" = 2 ]; then xdotool key Escape; else xdotool key Return; fi
    wait_gone "$demo"
  done
  park_pointer "$main"
  xdotool key Escape
  expect_exit 2 "Esc on the main dialog after the demo"
}

# demo_without_picture DIR: the message box, then a demo dialog with only its buttons.
demo_without_picture() {
  start_app "$1"
  local main
  main=$(wait_window '^Ondavel$')
  open_demo "$main"
  local box
  box=$(wait_window '^$')
  geometry "$box"
  note "message box ${WIDTH}x$HEIGHT"
  box_text_is "" "Failed to find image file: JellyFish.jpg in the executable's path."
  shot "$work/message_box.png"
  park_pointer "$box"
  xdotool key Return
  wait_gone "$box"
  local demo
  demo=$(wait_window '^Dialog$')
  geometry "$demo"
  sleep 0.3
  shot "$work/empty_demo.png"
  crop "$work/empty_demo.png" "$work/empty_top.png" "$X" "$Y" "$WIDTH" $((HEIGHT * 3 / 4))
  local colours
  colours=$(convert "$work/empty_top.png" -unique-colors -format "%w" info:)
  [ "$colours" = "1" ] || fail "the demo dialog without a picture is not plain ($colours colours)"
  park_pointer "$demo"
  xdotool key Escape
  wait_gone "$demo"
  # "Another Demo" has the focus, so Enter would open the demo again: leave with Esc.
  park_pointer "$main"
  xdotool key Escape
  expect_exit 2 "Esc on the main dialog"
}

case_missing_picture() {
  start_x
  # The picture lies beside the program, but the program is started elsewhere: it is not found.
  [ -f "$bin_dir/JellyFish.jpg" ] || fail "the build did not put JellyFish.jpg beside the program"
  mkdir -p "$work/elsewhere"
  demo_without_picture "$work/elsewhere"
}

case_not_a_picture() {
  start_x
  mkdir -p "$work/text"
  echo "this is not a picture" >"$work/text/JellyFish.jpg"
  demo_without_picture "$work/text"
}

# No X server: one line saying so and the status of a dialog that could not be created, instead of
# running on SDL's invisible fallback driver.
case_no_display() {
  local status=0
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$ONDAVEL") >"$work/app.out" \
    2>"$work/app.err" || status=$?
  [ "$status" = 255 ] || fail "without a display it ended with $status, expected 255"
  # One line; SDL's reason may follow in brackets when it refused rather than fell back.
  [ "$(grep -c . "$work/app.err")" = 1 ] && grep -q '^ondavel: needs a display, and DISPLAY is not set\( (SDL: .*)\)\?$' "$work/app.err" ||
    fail "expected one line about the display: $(cat "$work/app.err")"
  # A display number far above those that -displayfd hands out, with no server behind it.
  local n=6000
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  status=0
  (cd "$work" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$n" "$ONDAVEL") >"$work/app.out" \
    2>"$work/app.err" || status=$?
  [ "$status" = 255 ] || fail "with no server at :$n it ended with $status, expected 255"
  [ "$(grep -c . "$work/app.err")" = 1 ] && grep -q "^ondavel: needs a display, and could not open DISPLAY=:$n\( (SDL: .*)\)\?\$" "$work/app.err" ||
    fail "expected one line naming DISPLAY=:$n: $(cat "$work/app.err")"
}

# The X server goes away under the running program: it ends at once, saying so, with a status that no
# dialog result gives.
case_lost_display() {
  start_x
  start_app "$bin_dir"
  wait_window '^Ondavel$' >/dev/null
  kill "$xvfb_pid"
  xvfb_pid=""
  expect_exit 74 "losing the display"
  [ "$(grep -c . "$work/app.err")" = 1 ] && grep -q "^ondavel: lost the connection to the display" "$work/app.err" ||
    fail "expected one line about the lost display: $(cat "$work/app.err")"
}

# Not a test: the README's picture of both dialogs (the demo dialog moved aside, since it opens centred
# over the main dialog), written to $SCREENSHOT.
case_screenshot() {
  start_x
  start_app "$bin_dir"
  local main
  main=$(wait_window '^Ondavel$')
  xdotool windowmove "$main" 234 10
  sleep 0.2
  open_demo "$main"
  local demo
  demo=$(wait_window '^Dialog$')
  xdotool windowmove "$demo" 86 190
  sleep 0.1
  geometry "$demo"
  local right=$((X + WIDTH + 10)) bottom=$((Y + HEIGHT + 10)) # the picture ends 10 px past the demo dialog
  geometry "$main"
  xdotool mousemove $((X + 120)) $((Y + 20)) sleep 0.1 mousemove $((X + 140)) $((Y + 24)) sleep 0.1 mousemove $((X + 400)) $((Y + 200))
  sleep 2.2
  shot "$work/both.png"
  convert "$work/both.png" -crop "$((right - 76))x$bottom+76+0" +repage "${SCREENSHOT:?where to write the picture}"
  park_pointer "$demo"
  xdotool key Escape
  park_pointer "$main"
  xdotool key Escape
  wait_exit
}

# Another build's way of starting and measuring the program (tests/e2e/wine.sh for Ondavel.exe).
[ -z "${E2E_DRIVER:-}" ] || source "$E2E_DRIVER"
"case_$case_name"
echo "PASS ($case_name)"

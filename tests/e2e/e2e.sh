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
wm_pid=""
private_session --keep-work app_pid wm_pid # the case's folder stays for CTest to show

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

# A dialog wholly covered by another sends the X server nothing while its banner ripples on, and shows the
# banner as it is now once it is uncovered. bench/present_log.c, preloaded, logs the window-surface updates.
case_covered_window() {
  start_x
  exec 4>"$work/presents.log"
  LD_PRELOAD="${PRESENT_LOG:?path of the preloaded present logger}" PRESENT_LOG_FD=4 start_app "$bin_dir"
  local main demo
  main=$(wait_window '^Ondavel$')
  geometry "$main"
  local mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
  # "Another Demo" takes the focus, which it has again when the demo dialog closes.
  park_pointer "$main"
  xdotool key Tab sleep 0.05 key Tab
  sleep 0.3
  shot "$work/before.png"
  crop "$work/before.png" "$work/banner_before.png" "$mx" "$my" 468 64
  crop "$work/before.png" "$work/buttons_before.png" "$mx" $((my + 64)) "$mw" $((mh - 64))
  xdotool key space
  demo=$(wait_window '^Dialog$')
  geometry "$demo"
  [ "$X" -le "$mx" ] && [ "$Y" -le "$my" ] && [ $((X + WIDTH)) -ge $((mx + mw)) ] &&
    [ $((Y + HEIGHT)) -ge $((my + mh)) ] || fail "the demo dialog does not cover the main dialog"
  sleep 0.5 # the X server has said that the main dialog is covered
  grep -q " update ${mw}x$mh " "$work/presents.log" || fail "the preloaded logger saw no update of the main dialog"
  local from
  from=$(wc -l <"$work/presents.log")
  sleep 2 # a drop falls on the banner every 1.5 s
  local sent
  sent=$(tail -n +$((from + 1)) "$work/presents.log" | grep -c " update ${mw}x$mh " || true)
  [ "$sent" = 0 ] || fail "the covered main dialog sent $sent updates"
  park_pointer "$demo"
  xdotool key Escape
  wait_gone "$demo"
  sleep 0.3
  shot "$work/after.png"
  crop "$work/after.png" "$work/banner_after.png" "$mx" "$my" 468 64
  crop "$work/after.png" "$work/buttons_after.png" "$mx" $((my + 64)) "$mw" $((mh - 64))
  [ "$(differing "$work/buttons_before.png" "$work/buttons_after.png")" = 0 ] ||
    fail "the uncovered main dialog does not show its buttons as before"
  [ "$(differing "$work/banner_before.png" "$work/banner_after.png")" -gt 0 ] ||
    fail "the uncovered banner shows the water of before it was covered"
  park_pointer "$main"
  xdotool key Escape
  expect_exit 2 "Esc on the main dialog"
}

# Space and Esc typed in quick succession, many times: each pair opens the demo dialog and closes it
# again. Keys typed while a dialog comes or goes wait for the window that has the focus when they are
# read, as on Windows; none is lost, so no Esc is left over for the main dialog.
case_type_ahead() {
  start_x
  start_app "$bin_dir"
  local main demo round
  main=$(wait_window '^Ondavel$')
  open_demo "$main"
  demo=$(wait_window '^Dialog$')
  xdotool key Escape
  wait_gone "$demo"
  # "Another Demo" has the focus again, and the pointer rests where the demo dialog opens, over both.
  for round in $(seq 30); do xdotool key --delay 2 space Escape; done
  # The keys are read in order: once no demo dialog has shown for a second, all of them have been.
  local quiet=0
  for _ in $(seq 150); do
    if demo_shown; then quiet=0; else quiet=$((quiet + 1)); fi
    [ "$quiet" -ge 10 ] && break
    sleep 0.1
  done
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait_exit
    fail "the program ended with $exit_status: a key typed ahead was lost"
  fi
  ! demo_shown || fail "a demo dialog is left open: a key typed ahead was lost"
  park_pointer "$main"
  xdotool key Escape
  expect_exit 2 "Esc on the main dialog"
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
  close_demo_and_main "$demo" "$main"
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

# png_claiming WIDTH HEIGHT: a PNG whose header claims that size, with a few rows' worth of data.
png_claiming() {
  python3 -c '
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
width, height = int(sys.argv[1]), int(sys.argv[2])
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                        + chunk(b"IDAT", zlib.compress(bytes(4 * (3 * width + 1)))) + chunk(b"IEND", b""))' "$1" "$2"
}

# Files named "JellyFish.jpg" that are no picture the program can show: each gives the message box and
# the demo dialog without a picture.
case_unusable_pictures() {
  start_x
  local kind
  for kind in empty_file directory png_of_60000x60000; do
    note "$kind"
    mkdir -p "$work/$kind"
    case $kind in
    empty_file) : >"$work/$kind/JellyFish.jpg" ;;
    directory) mkdir -p "$work/$kind/JellyFish.jpg" ;;
    png_of_60000x60000) png_claiming 60000 60000 >"$work/$kind/JellyFish.jpg" ;;
    esac
    demo_without_picture "$work/$kind"
  done
}

# A JPEG cut short is still a picture: the rows it has, and the decoder's filling for the rest.
case_truncated_picture() {
  start_x
  local full=$ONDAVEL_SOURCE_DIR/res/JellyFish.jpg
  mkdir -p "$work/cut"
  # Four fifths of the file hold the picture's first 600 rows or so (of 768).
  head -c $(($(stat -c %s "$full") * 4 / 5)) "$full" >"$work/cut/JellyFish.jpg"
  convert "$full" -flip "$work/jelly_expected.png"
  start_app "$work/cut"
  local main demo
  main=$(wait_window '^Ondavel$')
  open_demo "$main"
  demo=$(wait_window '^Dialog$')
  geometry "$demo"
  sleep 0.3
  shot "$work/demo.png"
  # Upside down, the client area's top 291 rows are the picture's last: the missing ones come first.
  crop "$work/demo.png" "$work/missing.png" "$X" "$Y" 200 140
  local colours diff
  colours=$(convert "$work/missing.png" -unique-colors -format "%w" info:)
  [ "$colours" = "1" ] || fail "the rows the file lacks are not filled plainly ($colours colours)"
  crop "$work/demo.png" "$work/present.png" "$X" $((Y + 180)) 200 100
  crop "$work/jelly_expected.png" "$work/present_expected.png" 0 180 200 100
  diff=$(differing "$work/present.png" "$work/present_expected.png" 3%)
  [ "$diff" -lt 100 ] || fail "the rows the file has differ in $diff of 20000 pixels"
  close_demo_and_main "$demo" "$main"
}

# resident_kb: the program's resident size.
resident_kb() {
  local kb
  kb=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$app_pid/status")
  [ -n "$kb" ] || fail "no resident size for process $app_pid"
  echo "$kb"
}

demo_shown() { xdotool search --onlyvisible --name '^Dialog$' >/dev/null 2>&1; }

# Opening and closing the demo dialog 500 times: from the 10th to the 500th, the resident size grows by
# at most 512 kB.
case_demo_memory() {
  start_x
  start_app "$bin_dir"
  local main round resident=() # after rounds 10 and 500
  main=$(wait_window '^Ondavel$')
  open_demo "$main"
  for round in $(seq 500); do
    # The demo dialog opens centred over the main dialog, under the pointer, so Esc reaches it.
    [ "$round" = 1 ] || xdotool key space
    for _ in $(seq 500); do demo_shown && break; sleep 0.01; done
    demo_shown || fail "round $round: no demo dialog"
    xdotool key Escape
    for _ in $(seq 500); do demo_shown || break; sleep 0.01; done
    ! demo_shown || fail "round $round: the demo dialog stays"
    if [ "$round" = 10 ] || [ "$round" = 500 ]; then
      sleep 0.5
      resident+=("$(resident_kb)")
      note "resident after $round rounds: ${resident[-1]} kB"
    fi
  done
  local growth=$((resident[1] - resident[0]))
  [ "$growth" -le 512 ] || fail "the resident size grew by $growth kB from round 10 to round 500"
  park_pointer "$main"
  xdotool key Escape
  expect_exit 2 "Esc on the main dialog"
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

# start_scaled_x DPI: a private 3840 x 2160 server whose desktop sets Xft.dpi to DPI, as desktops do at
# a scale of DPI/96.
start_scaled_x() {
  # shellcheck source=SCRIPTDIR/../../scripts/private_xvfb.sh
  source "$ONDAVEL_SOURCE_DIR/scripts/private_xvfb.sh"
  start_private_xvfb "$work" 3840x2160x24 "$work/xvfb.log" || fail "Xvfb did not start"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER GDK_SCALE ONDAVEL_SCALE
  echo "Xft.dpi: $1" | xrdb -merge
  xdotool mousemove 0 0
}

# window_shot ID FILE: the window alone, quicker than the whole 3840 x 2160 screen, so that the shots
# before and after a stir fall well before the first drop.
window_shot() { import -window "$1" "$2"; }

# expect_scaled_main PERCENT WIDTH HEIGHT: the main dialog's X window has that size, centred on the
# screen; sets main to its id and X Y WIDTH HEIGHT to its geometry.
main=""
expect_scaled_main() {
  start_app "$bin_dir"
  main=$(wait_window '^Ondavel$')
  geometry "$main"
  note "main dialog at $1 %: $X,$Y size ${WIDTH}x$HEIGHT"
  [ "${WIDTH}x$HEIGHT" = "$2x$3" ] || fail "the main dialog is ${WIDTH}x$HEIGHT at $1 %, expected $2x$3"
  local cx=$(((3840 - WIDTH) / 2)) cy=$(((2160 - HEIGHT) / 2))
  [ $((X - cx)) -ge -2 ] && [ $((X - cx)) -le 2 ] && [ $((Y - cy)) -ge -2 ] && [ $((Y - cy)) -le 2 ] ||
    fail "not centred: at $X,$Y, expected about $cx,$cy"
}

# expect_scaled_banner PERCENT: the banner before the first drop is the artwork enlarged, its pixels
# repeated at a whole multiple and blended between pixel centres otherwise.
expect_scaled_banner() {
  expected_banner
  local w=$((468 * $1 / 100)) h=$((64 * $1 / 100)) diff
  if (($1 % 100 == 0)); then
    convert "$work/banner_expected.png" -scale "$1%" "$work/banner_scaled.png"
  else
    convert "$work/banner_expected.png" -filter Triangle -resize "${w}x$h!" "$work/banner_scaled.png"
  fi
  sleep 0.3
  window_shot "$main" "$work/scaled.png"
  crop "$work/scaled.png" "$work/banner_shown.png" 0 0 "$w" "$h"
  if (($1 % 100 == 0)); then
    diff=$(differing "$work/banner_shown.png" "$work/banner_scaled.png")
    [ "$diff" = "0" ] || fail "the banner differs from the artwork enlarged x$(($1 / 100)) in $diff pixels"
  else
    # The outermost pixels blend with the dialog around the banner, which ImageMagick does not see; and it
    # rounds its blends its own way.
    convert "$work/banner_shown.png" -shave 2x2 "$work/banner_shown.png"
    convert "$work/banner_scaled.png" -shave 2x2 "$work/banner_scaled.png"
    diff=$(differing "$work/banner_shown.png" "$work/banner_scaled.png" 1%)
    [ "$diff" = "0" ] || fail "the banner differs from the artwork enlarged smoothly in $diff pixels"
    diff=$(differing "$work/banner_shown.png" "$work/banner_scaled.png")
    note "blended pixels a step apart from ImageMagick's: $diff of $(((w - 4) * (h - 4)))"
  fi
}

# click_another_demo: a click in the middle of "Another Demo" as drawn opens the demo dialog, whose X
# window is the program's 729 x 291 enlarged (rounded to the nearest pixel); Esc closes it.
click_another_demo() {
  local percent=$1
  geometry "$main"
  local bx=$((WIDTH * 154 / 317)) by=$((HEIGHT * 81 / 95))
  xdotool mousemove $((X + bx)) $((Y + by)) click 1
  local demo
  demo=$(wait_window '^Dialog$')
  geometry "$demo"
  note "demo dialog at $percent %: ${WIDTH}x$HEIGHT"
  [ "${WIDTH}x$HEIGHT" = "$(((729 * percent + 50) / 100))x$(((291 * percent + 50) / 100))" ] ||
    fail "the demo dialog is ${WIDTH}x$HEIGHT at $percent %"
  park_pointer "$demo"
  xdotool key Escape
  wait_gone "$demo"
}

case_scale_200() {
  start_scaled_x 192
  expect_scaled_main 200 952 308
  expect_scaled_banner 200
  # A drag across the banner splashes under the pointer: what changed surrounds the pointer's path, far
  # from where the same moves would land unscaled (twice as far from the corner).
  crop "$work/scaled.png" "$work/calm.png" 0 0 936 128
  xdotool mousemove $((X + 300)) $((Y + 60)) mousedown 1 sleep 0.05 mousemove $((X + 320)) $((Y + 62)) \
    sleep 0.05 mousemove $((X + 340)) $((Y + 64)) mouseup 1
  sleep 0.15
  window_shot "$main" "$work/splashed.png"
  crop "$work/splashed.png" "$work/splashed_banner.png" 0 0 936 128
  local box left top right bottom
  box=$(convert "$work/calm.png" "$work/splashed_banner.png" -compose difference -composite -threshold 0 \
    -format "%@" info:)
  note "the drag changed the banner within $box"
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "the drag changed nothing ($box)"
  left=${BASH_REMATCH[3]} top=${BASH_REMATCH[4]}
  right=$((left + BASH_REMATCH[1])) bottom=$((top + BASH_REMATCH[2]))
  [ "$left" -le 300 ] && [ "$right" -ge 340 ] && [ "$top" -le 60 ] && [ "$bottom" -ge 64 ] ||
    fail "the splash ($box) does not cover the path from 300,60 to 340,64"
  [ "$left" -ge 200 ] && [ "$right" -le 440 ] || fail "the splash ($box) reaches far from the pointer"
  click_another_demo 200
  park_pointer "$main"
  xdotool key Escape
  expect_exit 2 "Esc at 200 %"
}

case_scale_150() {
  start_scaled_x 144
  expect_scaled_main 150 714 231
  expect_scaled_banner 150
  click_another_demo 150
  park_pointer "$main"
  xdotool key Escape
  expect_exit 2 "Esc at 150 %"
}

# What the window manager knows of the program's windows (under start_desktop). Window ids as xprop
# writes them: hex ID.
hex() { printf '0x%x' "$1"; }
# program_window ID: the window is the program's (wine.sh knows wine's windows by their class).
program_window() { [ "$(xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')" = "$app_pid" ]; }
# taskbar_entries: how many of the program's managed windows a taskbar or alt-tab lists, those neither
# transient for another window nor asking to stay out of the taskbar.
taskbar_entries() {
  local n=0 w
  for w in $(xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ,); do
    program_window "$w" || continue
    xprop -id "$w" WM_TRANSIENT_FOR | grep -q "window id" && continue
    xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR && continue
    n=$((n + 1))
  done
  echo "$n"
}
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*# //p'; }
window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/.* = //p' | cut -d, -f1; }
wm_state() { xprop -id "$1" _NET_WM_STATE | sed -n 's/.* = //p'; }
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
# The modal dialog says so (Windows has no such hint to give: wine.sh expects none).
modal_hint=_NET_WM_STATE_MODAL

# open_missing_picture_box: starts the program where there is no picture and opens the demo dialog,
# whose message box comes first; sets main and box (the caller's, when it has them as locals).
open_missing_picture_box() {
  mkdir -p "$work/empty"
  start_app "$work/empty"
  main=$(wait_window '^Ondavel$')
  wait_focus "$main"
  open_demo "$main"
  box=$(wait_window '^$')
}

# close_box_demo_and_main BOX MAIN: Enter on the message box, then Esc on the demo dialog it leads to,
# then on the main dialog, each window holding the keyboard in turn; the program ends with 2.
close_box_demo_and_main() {
  local box=$1 main=$2 demo
  xdotool key Return
  wait_gone "$box"
  demo=$(wait_window '^Dialog$')
  close_demo_and_main "$demo" "$main"
}

# The demo dialog and the message box are dialogs of the window they belong to, out of the taskbar:
# the program has one entry there.
case_owned_dialog_hints() {
  start_desktop
  start_app "$bin_dir"
  local main demo state
  main=$(wait_window '^Ondavel$')
  [ "$(window_type "$main")" = _NET_WM_WINDOW_TYPE_NORMAL ] || fail "the main dialog is typed $(window_type "$main")"
  [ "$(taskbar_entries)" = 1 ] || fail "$(taskbar_entries) taskbar entries for the main dialog alone"
  wait_focus "$main"
  open_demo "$main"
  demo=$(wait_window '^Dialog$')
  state=$(wm_state "$demo")
  note "demo dialog: transient for $(transient_for "$demo") (main $(hex "$main")), $(window_type "$demo"), state $state"
  [ "$(transient_for "$demo")" = "$(hex "$main")" ] || fail "the demo dialog is not transient for the main dialog"
  [ "$(window_type "$demo")" = _NET_WM_WINDOW_TYPE_DIALOG ] || fail "the demo dialog is not typed as a dialog"
  [[ $state == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the demo dialog does not stay out of the taskbar"
  [ -z "$modal_hint" ] || [[ $state == *$modal_hint* ]] || fail "the demo dialog is not modal"
  [ "$(taskbar_entries)" = 1 ] || fail "$(taskbar_entries) taskbar entries with the demo dialog open"
  close_demo_and_main "$demo" "$main"

  local box
  open_missing_picture_box
  note "message box: $(window_type "$box"), state $(wm_state "$box")"
  [ "$(window_type "$box")" = _NET_WM_WINDOW_TYPE_DIALOG ] || fail "the message box is not typed as a dialog"
  [ "$(taskbar_entries)" = 1 ] || fail "$(taskbar_entries) taskbar entries with the message box open"
  wait_focus "$box"
  close_box_demo_and_main "$box" "$main"
}

# However the main dialog is brought forward while the demo dialog is open, the demo dialog keeps the
# keyboard: Esc closes it. So does the message box that the demo dialog opens before it is shown.
case_activate_disabled_owner() {
  start_desktop
  start_app "$bin_dir"
  local main demo way
  main=$(wait_window '^Ondavel$')
  wait_focus "$main"
  open_demo "$main"
  for way in activate click focus; do
    [ "$way" = activate ] || reopen_demo "$main"
    demo=$(wait_window '^Dialog$')
    xdotool windowmove "$demo" 0 0 # aside: it opens centred over the main dialog, which it covers
    sleep 0.3
    case $way in
    activate) xdotool windowactivate "$main" ;; # as alt-tab or a taskbar does it
    click) click_at "$main" 100 30 ;;          # on the banner
    focus) xdotool windowfocus "$main" ;;      # the keyboard focus put on it, past the window manager
    esac
    sleep 0.1
    wait_focus "$demo"
    note "after '$way' on the main dialog, the window manager's active window is $(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p') (demo $(hex "$demo"))"
    xdotool key Escape
    wait_gone "$demo"
    wait_focus "$main"
  done
  xdotool key Escape
  expect_exit 2 "Esc on the main dialog"

  # The message box of a missing picture comes while its demo dialog is not shown yet.
  local box
  open_missing_picture_box
  xdotool windowfocus "$main"
  sleep 0.1
  wait_focus "$box"
  close_box_demo_and_main "$box" "$main"
}

# The dialogs have no minimise box, but a window manager may minimise them anyway (openbox offers it on
# every window, and minimises the message box alone). The main dialog brought forward, by the window
# manager as the box goes or by the user, hands the activation to the box: it comes back and takes the
# keyboard, rather than leave a main dialog that takes no input and nothing on the screen that does.
case_minimized_dialog_comes_back() {
  start_desktop
  local main box
  open_missing_picture_box
  wait_focus "$box"
  xdotool windowminimize "$box"
  sleep 0.5
  note "after minimising, the message box is $(xwininfo -id "$box" | sed -n 's/.*Map State: //p')"
  xdotool windowactivate "$main"
  wait_shown "$box"
  wait_focus "$box"
  close_box_demo_and_main "$box" "$main"
}

# Another program taking the keyboard deactivates the main dialog: its focused button no longer shows
# the focus, as on Windows. Given the keyboard back, it shows it again.
case_deactivated_by_another_program() {
  start_desktop
  start_app "$bin_dir"
  local main other other_pid
  main=$(wait_window '^Ondavel$')
  wait_focus "$main"
  geometry "$main"
  local mx=$X my=$Y
  sleep 0.3
  shot "$work/active.png"
  crop "$work/active.png" "$work/buttons_active.png" "$mx" $((my + 100)) "$WIDTH" $((HEIGHT - 100))
  # The other program: another Ondavel, put aside.
  (cd "$bin_dir" && exec "$ONDAVEL") >"$work/other.out" 2>&1 &
  other_pid=$!
  for _ in $(seq 200); do
    other=$(xdotool search --all --onlyvisible --pid "$other_pid" --name '^Ondavel$' 2>/dev/null | tail -n1 || true)
    [ -n "$other" ] && break
    sleep 0.05
  done
  [ -n "$other" ] || fail "the other program shows no window"
  xdotool windowmove "$other" 0 0
  wait_focus "$other"
  sleep 0.3
  shot "$work/inactive.png"
  crop "$work/inactive.png" "$work/buttons_inactive.png" "$mx" $((my + 100)) "$WIDTH" $((HEIGHT - 100))
  kill "$other_pid"
  [ "$(differing "$work/buttons_active.png" "$work/buttons_inactive.png")" -gt 0 ] ||
    fail "the main dialog still shows the focus while another program has the keyboard"
  xdotool windowactivate "$main"
  wait_focus "$main"
  sleep 0.3
  shot "$work/again.png"
  crop "$work/again.png" "$work/buttons_again.png" "$mx" $((my + 100)) "$WIDTH" $((HEIGHT - 100))
  [ "$(differing "$work/buttons_active.png" "$work/buttons_again.png")" = 0 ] ||
    fail "the main dialog given the keyboard back does not show its focus as before"
  xdotool key Escape
  expect_exit 2 "Esc on the main dialog"
}

# Minimising the main dialog hides the demo dialog with it; restoring it brings both back, the demo
# dialog drawn and holding the keyboard.
case_minimize_owner() {
  start_desktop
  convert "$ONDAVEL_SOURCE_DIR/res/JellyFish.jpg" -flip "$work/jelly_expected.png"
  start_app "$bin_dir"
  local main demo
  main=$(wait_window '^Ondavel$')
  wait_focus "$main"
  open_demo "$main"
  demo=$(wait_window '^Dialog$')
  xdotool windowminimize "$main"
  wait_gone "$main"
  wait_gone "$demo"
  [ "$(taskbar_entries)" = 1 ] || fail "$(taskbar_entries) taskbar entries while minimised"
  xdotool windowactivate "$main" # as a click on its taskbar entry does
  wait_shown "$main"
  wait_shown "$demo"
  sleep 0.3
  geometry "$demo"
  shot "$work/restored.png"
  crop "$work/restored.png" "$work/demo_shown.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  crop "$work/jelly_expected.png" "$work/demo_expected.png" 0 0 "$WIDTH" "$HEIGHT"
  # Drops have fallen by now: their rings move some pixels, a window left unpainted would differ all over.
  local diff
  diff=$(differing "$work/demo_shown.png" "$work/demo_expected.png" 3%)
  note "after the restore $diff of $((WIDTH * HEIGHT)) pixels of the demo dialog differ from the picture"
  [ "$diff" -lt $((WIDTH * HEIGHT / 10)) ] || fail "after the restore the demo dialog does not show its picture"
  close_demo_and_main "$demo" "$main"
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

# Not a test: the README's picture of the main dialog on a 200 % desktop, stirred, written to $SCREENSHOT.
case_screenshot_200() {
  start_scaled_x 192
  start_app "$bin_dir"
  main=$(wait_window '^Ondavel$')
  geometry "$main"
  xdotool mousemove $((X + 260)) $((Y + 50)) mousedown 1 sleep 0.05 mousemove $((X + 300)) $((Y + 60)) \
    sleep 0.05 mousemove $((X + 340)) $((Y + 66)) mouseup 1 sleep 0.05 mousemove $((X + 470)) $((Y + 262))
  sleep 0.5
  shot "$work/main.png"
  crop "$work/main.png" "${SCREENSHOT:?where to write the picture}" "$X" "$Y" "$WIDTH" "$HEIGHT"
  park_pointer "$main"
  xdotool key Escape
  wait_exit
}

# Another build's way of starting and measuring the program (tests/e2e/wine.sh for Ondavel.exe).
[ -z "${E2E_DRIVER:-}" ] || source "$E2E_DRIVER"
"case_$case_name"
echo "PASS ($case_name)"

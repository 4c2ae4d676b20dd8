# shellcheck shell=bash
# The two dialogs as a user meets them: the main dialog's layout and banner, stirring, every way to close
# it, the demo dialog, a covered dialog, keys typed ahead, and memory over many openings.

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

# resident_kb: the program's resident size.
resident_kb() {
  local kb
  kb=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$app_pid/status")
  [ -n "$kb" ] || fail "no resident size for process $app_pid"
  echo "$kb"
}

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

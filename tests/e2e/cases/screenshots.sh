# shellcheck shell=bash
# Not tests: the README's pictures (scripts/screenshot.sh), each written to $SCREENSHOT.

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

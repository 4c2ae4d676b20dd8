# shellcheck shell=bash
# The display: none, one that goes away, and desktops at 150 % and 200 %.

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

#!/usr/bin/env bash
# Runs build/bin/ondavel on Wayland: weston nested in a private Xvfb (its x11 backend), the program on
# SDL's Wayland driver with no X display of its own. Input goes through xdotool
# to the X window that weston draws into; windows are found in screenshots, since a Wayland client's
# windows are not X windows: the dialogs' face colour marks their client areas.
# Checks: the main dialog, the demo dialog with its picture, the message box of a missing picture and
# the bare demo dialog after it all appear and take keys; a click on Cancel, or Esc, ends the program
# with 2. In the client's protocol log (WAYLAND_DEBUG): every window's app_id is the desktop entry's
# id, and the dialogs name their owner's toplevel as their parent.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private_xvfb.sh
source_dir=$PWD

bash scripts/deps.sh weston
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null
program="$source_dir/build/bin/ondavel"

weston_pid="" app_pid=""
private_session app_pid weston_pid
shots=${WAYLAND_SHOTS:-$work} # where the screenshots stay (WAYLAND_SHOTS=DIR keeps them)
mkdir -p "$shots"
fail() {
  echo "FAIL: $*" >&2
  import -window root "$shots/failure.png" || true
  exit 1
}

start_private_xvfb "$work" 1280x1024x24 "$work/xvfb.log" || fail "Xvfb did not start"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A plain dark desktop without a panel, so that nothing but the dialogs has their face colour.
cat >"$work/weston.ini" <<'INI'
[shell]
background-image=
background-color=0xff603030
panel-position=none
INI
weston --config="$work/weston.ini" --backend=x11-backend.so --socket=wayland-check --width=1200 --height=960 \
  --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
weston_window=""
for _ in $(seq 200); do
  weston_window=$(xdotool search --classname '^weston' 2>/dev/null | head -n1 || true)
  [ -n "$weston_window" ] && [ -S "$XDG_RUNTIME_DIR/wayland-check" ] && break
  sleep 0.05
done
[ -n "$weston_window" ] || fail "weston did not start: $(tail -n3 "$work/weston.log")"
sleep 1 # its desktop shell draws the background and panel
# Without a window manager the X keyboard focus must be put on weston's window, which hands the keys to
# the Wayland window it has activated. Weston takes pointer motion only once the X pointer has entered
# its window, and Xvfb's pointer starts inside it: so the pointer goes out past the window's corner
# first, then comes in to rest in a corner of the desktop, over no window.
xdotool windowfocus "$weston_window" mousemove 1270 1015 sleep 0.2 mousemove 1190 950

# start_app DIR: the program in DIR, on Wayland only, logging the requests it sends.
start_app() {
  (cd "$1" && DISPLAY= WAYLAND_DISPLAY=wayland-check SDL_VIDEODRIVER=wayland WAYLAND_DEBUG=client exec "$program") \
    >"$work/app.log" 2>&1 &
  app_pid=$!
}
app_said() { grep -v '^\[' "$work/app.log" | tail -n3; } # what the program wrote besides the protocol log
# requests NAME: the arguments of every xdg_toplevel request NAME sent so far, one a line.
requests() { sed -n "s/.* -> xdg_toplevel@[0-9]*\.$1(\(.*\))\$/\1/p" "$work/app.log"; }
# parents_named: how many set_parent requests named a toplevel (rather than none).
parents_named() { requests set_parent | grep -c '^xdg_toplevel@' || true; }
check_app_ids() {
  local ids
  ids=$(requests set_app_id | sort -u)
  [ "$ids" = '"org.ondavel.ondavel"' ] || fail "the windows' app_id is not the desktop entry's id: $ids"
}

# face_box SHOT [EXCLUDE-GEOMETRY]: "WxH+X+Y" of the pixels in the dialogs' face colour, outside the
# excluded rectangle; empty when there are none.
face_box() {
  local args=()
  [ -n "${2:-}" ] && args=(-fill black -draw "rectangle $(to_corners "$2")")
  convert "$1" -fill black +opaque '#F0F0F0' "${args[@]}" -fill white -opaque '#F0F0F0' \
    -format '%@' info: 2>/dev/null | grep -v '^0x0' || true
}
to_corners() { # WxH+X+Y -> "X0,Y0 X1,Y1"
  local w h x y
  IFS='x+' read -r w h x y <<<"$1"
  echo "$x,$y $((x + w - 1)),$((y + h - 1))"
}
# picture_pixels SHOT: how many pixels look like the deep blue of the picture (counted on every fourth
# pixel of every fourth row, and scaled back).
picture_pixels() {
  convert "$1" -sample 25% -fx '(b > r + 0.08 && b < 0.5 && g < 0.45) ? 1 : 0' -format '%[fx:mean*w*h*16]' info: |
    awk '{printf "%d", $1}'
}

# wait_for WHAT TEST...: takes screenshots until TEST succeeds on one ($shot), up to 20 s.
shot="$work/shot.png"
wait_for() {
  local what=$1
  shift
  for _ in $(seq 80); do
    import -window root "$shot"
    "$@" && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for $what: $(app_said)"
    sleep 0.25
  done
  fail "no $what"
}
width_is() { [ "${box%%x*}" -ge "$1" ] && [ "${box%%x*}" -le "$2" ]; }
# The dialogs' widths follow the dialog font's horizontal base unit (Tahoma from fonts-wine, else
# DejaVu Sans): 317 and 486 dialog units; the message box is sized by its text, about 53 units of it.
read -r base_x _ < <(SDL_VIDEODRIVER=dummy "$source_dir/build/bin/dialog_units")
dlu() { echo $((($1 * base_x + 2) / 4)); }
main_w=$(dlu 317) demo_w=$(dlu 486)
main_shown() { box=$(face_box "$shot"); [ -n "$box" ] && width_is $((main_w - 5)) $((main_w + 5)); }
picture_shown() { [ "$(picture_pixels "$shot")" -gt 150000 ]; }
picture_gone() { [ "$(picture_pixels "$shot")" -lt 20000 ]; }
box_shown() { box=$(face_box "$shot" "$main"); [ -n "$box" ] && width_is "$1" "$2"; }
box_gone() { [ -z "$(face_box "$shot" "$main")" ]; }

expect_exit() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not exit"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" = "$1" ] || fail "the program ended with $status, expected $1"
}

# Tab from OK past Cancel to "Another Demo", then Space.
open_demo() { xdotool key Tab sleep 0.1 key Tab sleep 0.1 key space; }

echo "== main dialog and demo dialog"
start_app build/bin
wait_for "main dialog" main_shown
main=$box
echo "main dialog's client area: $main"
cp "$shot" "$shots/wayland_main.png"
[ "$(parents_named)" = 0 ] || fail "the main dialog names a parent"
open_demo
wait_for "demo dialog with the picture" picture_shown
cp "$shot" "$shots/wayland_demo.png"
[ "$(parents_named)" -ge 1 ] || fail "the demo dialog names no parent"
check_app_ids
xdotool key Escape
wait_for "demo dialog closing" picture_gone
# Cancel: 50 x 14 dialog units at (260, 74) in the main dialog's 317 x 95.
IFS='x+' read -r width height left top <<<"$main"
xdotool mousemove $((left + width * 285 / 317)) $((top + height * 81 / 95)) sleep 0.2 click 1
expect_exit 2

echo "== message box of a missing picture, then the bare demo dialog"
mkdir "$work/empty"
start_app "$work/empty"
wait_for "main dialog" main_shown
main=$box
open_demo
wait_for "message box" box_shown $((50 * base_x)) $((57 * base_x))
echo "message box's client area: $box"
[ "$(parents_named)" -ge 1 ] || fail "the message box names no parent"
cp "$shot" "$shots/wayland_message_box.png"
xdotool key Return
wait_for "bare demo dialog" box_shown $((demo_w - 6)) $((demo_w + 6))
echo "demo dialog's client area: $box"
cp "$shot" "$shots/wayland_bare_demo.png"
xdotool key Escape
wait_for "demo dialog closing" box_gone
xdotool key Escape
expect_exit 2
echo "PASS: Wayland"

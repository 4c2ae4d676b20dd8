# Sourced by e2e.sh (E2E_DRIVER) to drive Ondavel.exe under wine instead of the Linux program: the cases
# stay the same, only how the program is started, found and measured differs.
#   ONDAVEL             Ondavel.exe;  WINDOW_TEXT  window_text.exe (prints a dialog's controls)
#   ONDAVEL_WINE_BUILD  the Windows build tree, which holds the wine prefix (scripts/wine_env.sh)
# Without a window manager wine draws each window's frame itself, so an X window is the whole window
# rectangle; the cases measure client areas, which start inside the frame. The cases about the desktop
# (start_desktop) run wine as it runs under a window manager: its X11 driver managed, in a prefix of its
# own, on a private display, where an X window is the client area.
: "${WINDOW_TEXT:?path of window_text.exe}" "${ONDAVEL_WINE_BUILD:?the Windows build tree}"

wine_frame_left=3 wine_frame_top=22 wine_frame_right=3 wine_frame_bottom=3 # caption, thin dialog frame

# The close request needs an X client; the Windows build has none of its own, so build it here.
[ -x "$WM_CLOSE" ] || cc -o "$WM_CLOSE" "$ONDAVEL_SOURCE_DIR/tests/e2e/wm_close.c" -lX11

wine_private="" # set when this case made its own X server and wine server
wine_managed="" # set under a window manager
if [ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ]; then
  # Run after scripts/wine_env.sh (scripts/test_windows.sh): its display and wine server serve every
  # test, one at a time.
  start_x() { xdotool mousemove 0 0; }
else
  unset WINEPREFIX
fi

# A private display needs wine set up on it; the prefix is shared, and the in-process tests may be
# making it at this moment.
wine_ready() {
  mkdir -p "$ONDAVEL_WINE_BUILD"
  flock "$ONDAVEL_WINE_BUILD/wineprefix.lock" env ONDAVEL_WINE_DISPLAY="$DISPLAY" \
    ONDAVEL_WINE_MANAGED="$wine_managed" bash -c 'source "$1"' _ "$ONDAVEL_SOURCE_DIR/scripts/wine_env.sh"
  ONDAVEL_WINE_DISPLAY=$DISPLAY ONDAVEL_WINE_MANAGED=$wine_managed source "$ONDAVEL_SOURCE_DIR/scripts/wine_env.sh"
  wine_private=1
}

start_app() {
  local dir=$1
  shift
  [ -n "${WINEPREFIX:-}" ] || wine_ready
  (cd "$dir" && exec wine "$ONDAVEL" "$@") >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
}

# Called by the exit trap of scripts/private_xvfb.sh, after the program and before the X server.
session_cleanup() {
  [ -n "$wine_private" ] && wineserver -k 2>/dev/null || true # this prefix's processes only
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
}

# A private display with openbox, whatever display the other cases share; wine's X11 driver managed.
eval "wm_$(declare -f start_desktop)"
start_desktop() {
  unset WINEPREFIX
  wine_managed=1
  wine_frame_left=0 wine_frame_top=0 wine_frame_right=0 wine_frame_bottom=0
  wm_start_desktop
}
# Windows has no modal state to tell the window manager.
modal_hint=""
program_window() { xprop -id "$1" WM_CLASS 2>/dev/null | grep -q '"ondavel.exe"$'; }

# X windows made by wine do not carry the launcher's process id, but their class names the program (wine's
# own desktop window has an empty title too).
wait_window() {
  local id="" candidate
  for _ in $(seq 400); do
    for candidate in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
      xprop -id "$candidate" WM_CLASS 2>/dev/null | grep -q '"ondavel.exe"$' && id=$candidate
    done
    [ -n "$id" ] && break
    sleep 0.05
  done
  [ -n "$id" ] || fail "no window titled '$1'"
  echo "$id"
}

# geometry ID: the client area (X Y WIDTH HEIGHT); window_rect ID: the whole window.
window_rect() { x_geometry "$1"; }
geometry() {
  window_rect "$1"
  X=$((X + wine_frame_left)) Y=$((Y + wine_frame_top))
  WIDTH=$((WIDTH - wine_frame_left - wine_frame_right)) HEIGHT=$((HEIGHT - wine_frame_top - wine_frame_bottom))
}

# box_text_is TITLE TEXT: the dialog with exactly that title shows TEXT in its first non-empty label.
box_text_is() {
  local shown
  shown=$(wine "$WINDOW_TEXT" "$1" 2>/dev/null | tr -d '\r' | sed -n 's/^Static "\(..*\)" .*/\1/p' | head -n1)
  [ "$shown" = "$2" ] || fail "the message box says '$shown', expected '$2'"
}

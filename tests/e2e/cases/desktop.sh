# shellcheck shell=bash
# What the window manager knows of the program's windows and does with them (under start_desktop).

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
  # The box is back before anyone looks (the window manager activates the main dialog as it goes), so
  # its state is followed from before the minimise, to know that it did go.
  xprop -spy -id "$box" WM_STATE >"$work/box_state.log" 2>&1 &
  local spy=$!
  for _ in $(seq 40); do grep -q "Normal" "$work/box_state.log" && break; sleep 0.05; done
  xdotool windowminimize "$box"
  sleep 0.5
  kill "$spy" 2>/dev/null || true
  grep -q "Iconic" "$work/box_state.log" || fail "the window manager did not minimise the message box"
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

#!/usr/bin/env bash
# The program on the accessibility bus, as a screen reader meets it: a private Xvfb and a private session
# bus (dbus-run-session), at-spi2-core's bus launcher, and the checks of accessibility.py read with
# pyatspi under Debian's own Python. First the program starts where the session has no accessibility
# bus: silent, and without starting one; then a GTK message box shows that the harness sees what a
# toolkit publishes; then the program's dialogs.
# Usage: accessibility.sh    (ONDAVEL and E2E_WORK come from CTest)
set -euo pipefail

: "${ONDAVEL:?path of the program}" "${E2E_WORK:?}"
work="$E2E_WORK/accessibility"
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != --in-session ]; then
  rm -rf "$work" && mkdir -p "$work"
  exec dbus-run-session -- bash "$0" --in-session
fi

bin_dir=$(dirname "$ONDAVEL")
python=/usr/bin/python3 # the one with pyatspi
pids=()
xvfb_pid=""

fail() { echo "FAIL (accessibility): $*" >&2; exit 1; }
note() { echo "-- $*"; }
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# shellcheck source=../../scripts/private_xvfb.sh
source "$here/../../scripts/private_xvfb.sh"
start_private_xvfb "$work" 1024x768x24 "$work/xvfb.log" || fail "no Xvfb"
unset NO_AT_BRIDGE AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY SDL_VIDEODRIVER
# The bus launcher puts its socket in the runtime folder: one of this run's own, so that other runs
# beside it have theirs.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
xdotool mousemove 0 0

a11y_bus_owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q true
}

# start_app DIR: the program, with DIR as its current directory; sets app_pid.
start_app() {
  (cd "$1" && exec "$ONDAVEL") >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
  pids+=("$app_pid")
}

# expect_exit STATUS: the program ends with STATUS and wrote nothing on stderr.
expect_exit() {
  local status=0
  timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program did not exit"
  wait "$app_pid" || status=$?
  [ "$status" = "$1" ] || fail "the program ended with $status, expected $1"
  [ ! -s "$work/app.err" ] || fail "the program wrote on stderr: $(cat "$work/app.err")"
}

note "no accessibility bus in the session"
a11y_bus_owned && fail "the session already has an accessibility bus"
start_app "$bin_dir"
main=""
for _ in $(seq 400); do
  main=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Ondavel$' 2>/dev/null | tail -n1 || true)
  [ -n "$main" ] && break
  sleep 0.05
done
[ -n "$main" ] || fail "no main dialog without a bus"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4)) sleep 0.1 key Escape
expect_exit 2
a11y_bus_owned && fail "the program started an accessibility bus"

/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
for _ in $(seq 100); do a11y_bus_owned && break; sleep 0.05; done
a11y_bus_owned || fail "at-spi-bus-launcher did not take the bus's name"

note "a GTK message box, the positive control"
"$python" "$here/accessibility.py" gtk-box 2>"$work/gtk.err" &
gtk_pid=$!
pids+=("$gtk_pid")
"$python" "$here/accessibility.py" gtk-control "$gtk_pid" || fail "GTK's message box is not read as expected"
kill "$gtk_pid"

note "the main dialog and the demo dialog"
start_app "$bin_dir"
"$python" "$here/accessibility.py" main-dialog "$app_pid" || fail "the main dialog is not read as expected"
expect_exit 2

note "a missing picture's message box"
mkdir -p "$work/elsewhere"
start_app "$work/elsewhere"
"$python" "$here/accessibility.py" missing-picture "$app_pid" || fail "the message box is not read as expected"
expect_exit 2
note "passed"

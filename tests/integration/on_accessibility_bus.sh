#!/usr/bin/env bash
# Runs a command as on a desktop where screen reading is on: in a private session bus (dbus-run-session)
# whose accessibility bus is up (at-spi2-core's launcher), so that the program publishes its tree.
# Usage: on_accessibility_bus.sh COMMAND [ARGS...]
set -euo pipefail

if [ "${1:-}" != --in-session ]; then
  # The daemon says it may not raise its file limit, which does not matter here.
  exec dbus-run-session -- bash "$0" --in-session "$@" 2> >(grep -v "Failed to set fd limit" >&2)
fi
shift
unset NO_AT_BRIDGE AT_SPI_BUS_ADDRESS
# The launcher puts the bus's socket in the runtime folder (or one path under the home folder): a
# folder of this run's own, so that runs side by side each have their bus.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR

bus_owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true
}

/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill "$launcher" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
for _ in $(seq 200); do bus_owned && break; sleep 0.05; done
bus_owned || { echo "on_accessibility_bus.sh: at-spi-bus-launcher did not take the bus's name" >&2; exit 1; }
"$@"

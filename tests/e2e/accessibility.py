"""The program as a screen reader sees it on the AT-SPI bus, read with pyatspi (Debian's /usr/bin/python3).

Usage: accessibility.py CHECK [PID]
  gtk-box            shows a GTK 3 message box (the harness's positive control) until killed
  gtk-control PID    that box is an alert with its text and its push buttons
  main-dialog PID    the main dialog's buttons, Tab's focus event, the demo opened through the bus
  missing-picture PID  the message box about a missing picture is an alert with its exact text
Exits 1 with a line saying what differs.
"""
import os
import subprocess
import sys
import time

GTK_TEXT = "A message box of GTK's own."
MISSING_TEXT = "Failed to find image file: JellyFish.jpg in the executable's path."


def fail(what):
    print(f"FAIL: {what}", file=sys.stderr)
    sys.exit(1)


def gtk_box():
    import gi

    gi.require_version("Gtk", "3.0")
    from gi.repository import Gtk

    box = Gtk.MessageDialog(message_type=Gtk.MessageType.ERROR, buttons=Gtk.ButtonsType.OK_CANCEL, text=GTK_TEXT)
    box.connect("destroy", Gtk.main_quit)
    box.show_all()
    Gtk.main()


pyatspi = None  # loaded by main, for every check but the GTK box itself


def pump(seconds=0.05):
    """Lets pyatspi take the bus's events for a while."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(what, probe, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        pump()
    fail(f"timed out waiting for {what}")


def application(pid):
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    return wait_for(f"the application of process {pid} on the bus", probe)


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def children(accessible):
    # A child that leaves between the count and the fetch comes back as None, as it does to screen readers.
    found = (accessible.getChildAtIndex(i) for i in range(accessible.childCount))
    return [child for child in found if child is not None]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def dump(accessible, depth=0):
    """The tree as a screen reader meets it: role, name, states, actions."""
    try:
        action = accessible.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    line = f"{'  ' * depth}[{accessible.getRoleName()}] {accessible.name!r} {sorted(states(accessible))}"
    print(line + (f" actions={actions}" if actions else ""))
    for child in children(accessible):
        dump(child, depth + 1)


def window(app, role, name):
    def probe():
        for child in children(app):
            if child.getRoleName() == role and child.name == name and "showing" in states(child):
                return child
        return None

    return wait_for(f"a showing {role} named {name!r}", probe)


def gone(app, name):
    wait_for(f"the window {name!r} to leave the tree", lambda: all(w.name != name for w in children(app)))


def buttons(win):
    return {b.name: b for b in descendants(win) if b.getRoleName() == "push button"}


def expect_states(button, present, absent=()):
    have = states(button)
    missing = set(present) - have
    extra = set(absent) & have
    if missing or extra:
        fail(f"{button.name!r} has states {sorted(have)}: missing {sorted(missing)}, unexpected {sorted(extra)}")


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "click" not in names:
        fail(f"{button.name!r} offers the actions {names}, not click")
    action.doAction(names.index("click"))  # the bridge answers before the press is made: always True


def x_window_of(pid, title):
    out = subprocess.run(
        ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", f"^{title}$"],
        capture_output=True, text=True).stdout.split()
    if not out:
        fail(f"no X window titled {title!r}")
    return out[-1]


def x_geometry(pid, title):
    """x, y, width, height of the program's X window, which is the dialog's client area."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", x_window_of(pid, title)],
                              capture_output=True, text=True).stdout
    values = dict(line.split("=") for line in geometry.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def park_pointer(pid, title):
    """Without a window manager the keys go to the window under the pointer."""
    x, y, _, h = x_geometry(pid, title)
    subprocess.run(["xdotool", "mousemove", str(x + 4), str(y + h - 4)], check=True)
    time.sleep(0.1)


def extents(accessible, coords):
    box = accessible.queryComponent().getExtents(coords)
    return (box.x, box.y, box.width, box.height)


def check_places(pid, main, found):
    """The dialog is where its X window is; each button lies inside it, at the same place both ways."""
    where = extents(main, pyatspi.DESKTOP_COORDS)
    if where != x_geometry(pid, "Ondavel"):
        fail(f"the main dialog's extents {where} are not its X window's {x_geometry(pid, 'Ondavel')}")
    for name, button in found.items():
        x, y, w, h = extents(button, pyatspi.DESKTOP_COORDS)
        inside = extents(button, pyatspi.WINDOW_COORDS)
        if not (w > 0 and h > 0 and where[0] <= x and x + w <= where[0] + where[2] and where[1] <= y
                and y + h <= where[1] + where[3]):
            fail(f"{name!r} at {(x, y, w, h)} is not inside the dialog at {where}")
        if inside != (x - where[0], y - where[1], w, h):
            fail(f"{name!r} is at {inside} in its window but at {(x, y, w, h)} on a screen showing it at {where}")


def check_gtk_control(pid):
    app = application(pid)
    alert = wait_for("GTK's alert", lambda: next((w for w in children(app) if w.getRoleName() == "alert"), None))
    dump(app)
    labels = [d.name for d in descendants(alert) if d.getRoleName() == "label"]
    if GTK_TEXT not in labels:
        fail(f"GTK's alert has the labels {labels}")
    if not {"OK", "Cancel"} <= set(buttons(alert)):
        fail(f"GTK's alert has the buttons {sorted(buttons(alert))}")


def check_main_dialog(pid):
    app = application(pid)
    main = window(app, "dialog", "Ondavel")
    dump(app)
    found = buttons(main)
    if sorted(found) != ["Another Demo", "Cancel", "OK"]:
        fail(f"the main dialog has the buttons {sorted(found)}")
    expect_states(main, ["active", "enabled", "showing"], ["modal"])
    check_places(pid, main, found)
    expect_states(found["OK"], ["enabled", "sensitive", "focusable", "focused", "is default", "showing"])
    for name in ("Cancel", "Another Demo"):
        expect_states(found[name], ["enabled", "sensitive", "focusable", "showing"], ["focused", "is default"])

    # Tab moves the focus to Cancel, which takes the default look from OK, and says so.
    events = []
    listener = lambda event: events.append((event.type, event.source.name))  # noqa: E731
    kinds = ("focus:", "window:activate", "window:deactivate")
    pyatspi.Registry.registerEventListener(listener, *kinds)
    park_pointer(pid, "Ondavel")
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    wait_for("a focus event for Cancel", lambda: ("focus:", "Cancel") in events, 10)
    expect_states(found["Cancel"], ["focused", "is default"])
    expect_states(found["OK"], ["enabled"], ["focused", "is default"])

    # Pressed through the bus, "Another Demo" opens the demo dialog, modal over a disabled main dialog;
    # the readers hear the activation move and the focus land on its OK button.
    press(found["Another Demo"])
    demo = window(app, "dialog", "Dialog")
    for event in (("window:deactivate", "Ondavel"), ("window:activate", "Dialog"), ("focus:", "OK")):
        wait_for(f"the event {event}", lambda: event in events, 10)
    pyatspi.Registry.deregisterEventListener(listener, *kinds)
    print("-- with the demo dialog open:")
    dump(app)
    demo_buttons = buttons(demo)
    if sorted(demo_buttons) != ["Cancel", "OK"]:
        fail(f"the demo dialog has the buttons {sorted(demo_buttons)}")
    expect_states(demo, ["active", "modal", "showing"])
    expect_states(demo_buttons["OK"], ["enabled", "focused", "is default"])
    expect_states(main, ["showing"], ["active", "enabled"])
    expect_states(found["Cancel"], ["showing"], ["enabled", "sensitive", "focused"])
    press(found["Cancel"])
    pump(0.5)
    if "showing" not in states(demo) or not os.path.exists(f"/proc/{pid}"):
        fail("a button of the main dialog was pressed while the demo dialog was open")

    press(demo_buttons["Cancel"])
    gone(app, "Dialog")
    expect_states(main, ["active", "enabled"])
    press(found["Cancel"])  # ends the program with Cancel's result


def check_missing_picture(pid):
    app = application(pid)
    main = window(app, "dialog", "Ondavel")
    press(buttons(main)["Another Demo"])
    alert = wait_for("the message box as an alert",
                     lambda: next((w for w in children(app) if w.getRoleName() == "alert"), None))
    wait_for("the alert to show", lambda: "showing" in states(alert))
    dump(app)
    labels = [d.name for d in descendants(alert) if d.getRoleName() == "label"]
    if labels != [MISSING_TEXT]:
        fail(f"the alert's labels are {labels}")
    if alert.name != MISSING_TEXT:
        fail(f"the alert without a caption is named {alert.name!r}")
    ok = buttons(alert)
    if sorted(ok) != ["OK"]:
        fail(f"the alert has the buttons {sorted(ok)}")
    expect_states(ok["OK"], ["enabled", "focused", "is default", "showing"])
    press(ok["OK"])
    demo = window(app, "dialog", "Dialog")
    if any(w.getRoleName() == "alert" for w in children(app)):
        fail("the alert stayed in the tree after OK")
    press(buttons(demo)["Cancel"])
    gone(app, "Dialog")
    press(buttons(main)["Cancel"])


def main():
    check = sys.argv[1]
    if check == "gtk-box":
        return gtk_box()
    global pyatspi
    import pyatspi as loaded

    pyatspi = loaded
    pid = int(sys.argv[2])
    {"gtk-control": check_gtk_control, "main-dialog": check_main_dialog,
     "missing-picture": check_missing_picture}[check](pid)


if __name__ == "__main__":
    main()

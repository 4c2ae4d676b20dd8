// The dialogs as screen readers see them: a tree on the desktop's accessibility bus (AT-SPI), kept
// through ATK and at-spi2-atk's bridge, as GTK programs keep theirs.
// Offers: top-level windows (dialogs and alerts) with their push buttons and labels, each with a role,
// a name and the states a screen reader reads (showing, enabled, focusable, focused, default, active,
// modal); the events that follow a change (state changes, focus, window activation, children added and
// removed); where each node is on the screen; the press action of a push button. Questions go to the
// caller's callbacks, on the thread that runs the message loop. The bus is looked for once, when the first
// window is added: without one running, nothing is started, nothing is printed and every call returns at
// once. Leaves out: text and value interfaces, bounds-changed events, taking the focus through the bus,
// key-event snooping, controls other than push buttons and labels, and starting a bus that is not running.
#pragma once

#include <cstdint>
#include <string>

#include "backend/Screen.h"

namespace backend {

using AccessibleId = std::uintptr_t; // the caller's own key for a node (a window handle's value); 0: none

enum class AccessibleRole { Dialog, Alert, PushButton, Label };

struct AccessibleStates {
    bool visible = false;   // shown itself; showing also needs every ancestor shown
    bool enabled = true;    // takes input
    bool focusable = false; // can take the keyboard focus
    bool focused = false;   // has it: turning this on sends a focus event
    bool isDefault = false; // push buttons: Enter presses it
    bool active = false;    // windows: the active window
    bool modal = false;     // windows: blocks its owner while open
    bool operator==(const AccessibleStates&) const = default;
};

// What the tree asks of its owner. Both run inside the message loop's wait.
struct AccessibleCallbacks {
    // The press action (AT-SPI's doAction); true when the press was taken. It should only post the
    // press for later.
    bool (*press)(AccessibleId id) = nullptr;
    // Where the node is, in screen coordinates; false when it is nowhere.
    bool (*bounds)(AccessibleId id, Rect& screen) = nullptr;
};

// Adds a node under `parent` (0 for a top-level window, which then shows the screen window `screen`).
// The first top-level window looks for the bus; without one this and every later call does nothing.
void AddAccessible(AccessibleId id, AccessibleId parent, AccessibleRole role, const std::wstring& name,
                   ScreenId screen);
void SetAccessibleName(AccessibleId id, const std::wstring& name);
// A window's role may change between Dialog and Alert; other changes are ignored.
void SetAccessibleRole(AccessibleId id, AccessibleRole role);
void SetAccessibleStates(AccessibleId id, const AccessibleStates& states);
// Removes a node with everything under it; unknown ids are ignored.
void RemoveAccessible(AccessibleId id);
void SetAccessibleCallbacks(const AccessibleCallbacks& callbacks);

} // namespace backend

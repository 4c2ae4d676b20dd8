// Test hooks: events put into SDL's own queue, so that injected input takes the same path as real input.
// Offers: mouse moves and buttons, keys by virtual-key code, and the window events a test needs.
// Leaves out: the other event kinds (a window moved, keyboard focus gained).
#pragma once

#include "backend/Events.h"

namespace backend {

// Events as the system would deliver them to a screen window, in the screen's pixels.
void InjectMouseMove(ScreenId id, int x, int y, unsigned buttons);
void InjectMouseButton(ScreenId id, unsigned button, bool down, int x, int y);
void InjectKey(ScreenId id, int virtualKey, bool down); // a code with no SDL key is dropped
// CloseRequest, Minimized, Restored, Exposed or PointerLeft; any other kind is ignored.
void InjectWindowEvent(ScreenId id, EventKind kind);

} // namespace backend

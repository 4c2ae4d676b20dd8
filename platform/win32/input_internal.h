// The message queue's side of input: SDL events, already neutral, become messages here.
#pragma once

#include "win32/user.h"

namespace backend {
struct Event;
}

namespace win32::detail {

// Turns one event into its messages (queued as input) and effects (activation, minimise, repaint).
void TranslateInputEvent(const backend::Event& event);
POINT CursorPos(); // screen coordinates of the pointer as last seen

} // namespace win32::detail

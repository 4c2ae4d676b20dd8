// Whether the desktop's accessibility bus is running, asked without starting it.
// Offers: AccessibilityBusRunning. Leaves out: the bus's address (the bridge finds it itself).
#pragma once

#include "backend/Screen.h"

namespace backend {

// True when NO_AT_BRIDGE is not 1 and the bus is announced: in AT_SPI_BUS_ADDRESS, in the AT_SPI_BUS
// property of the X screen's root window (under X11, through `screen`'s display), or as the name
// org.a11y.Bus owned on the session bus. Never activates a bus, never prints.
bool AccessibilityBusRunning(ScreenId screen);

} // namespace backend

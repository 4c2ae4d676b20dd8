// What the process does about X11 errors under SDL's X11 driver.
// Offers: WatchX11Errors. Leaves out: every other X11 matter (SDL's driver owns the display).
#pragma once

namespace backend {

// The exit status when the connection to the X server is lost: none of the dialogs' results (1, 2,
// or 255 for a dialog that could not be created) can be mistaken for it. sysexits.h's EX_IOERR.
constexpr int kExitLostDisplay = 74;

// Makes BadWindow and BadDrawable errors harmless for the process (Xlib's default handler exits on any
// error); every other error still goes to the handler that was there before. A lost connection ends
// the process at once with one line on stderr and kExitLostDisplay. For the X11 driver only.
void WatchX11Errors();

} // namespace backend

// X11 protocol errors that come from windows destroyed while a request about them was on its way.
// Offers: TolerateStaleWindowErrors. Leaves out: every other X11 matter (SDL's driver owns the display).
#pragma once

namespace backend {

// Makes BadWindow and BadDrawable errors harmless for the process (Xlib's default handler exits on any
// error); every other error still goes to the handler that was there before. For the X11 driver only.
void TolerateStaleWindowErrors();

} // namespace backend

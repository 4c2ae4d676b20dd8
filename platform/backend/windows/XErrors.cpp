// Xlib's error handlers for the process, as XErrors.h describes them.
#include "XErrors.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace backend {
namespace {

XErrorHandler g_previous = nullptr;

// Requests are asynchronous: one that names a window may reach the server after that window has gone
// (SDL's driver sends some when focus and windows change). Such an error says nothing is wrong here.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;
    return g_previous ? g_previous(display, error) : 0;
}

// Xlib allows no way back from here. _Exit, because exit handlers (SDL's among them) would talk to the
// display that has gone.
[[noreturn]] int OnXIOError(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "ondavel: lost the connection to the display %s\n", name && *name ? name : "");
    std::_Exit(kExitLostDisplay);
}

} // namespace

void WatchX11Errors() {
    XErrorHandler current = XSetErrorHandler(OnXError);
    if (current != OnXError)
        g_previous = current;
    XSetIOErrorHandler(OnXIOError);
}

} // namespace backend

#include "backend/XErrors.h"

#include <X11/Xlib.h>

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

} // namespace

void TolerateStaleWindowErrors() {
    XErrorHandler current = XSetErrorHandler(OnXError);
    if (current != OnXError)
        g_previous = current;
}

} // namespace backend

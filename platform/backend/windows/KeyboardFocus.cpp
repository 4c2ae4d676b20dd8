// The keyboard focus of KeyboardFocus.h: SDL's, then on X11 the same focus with another revert mode.
#include "KeyboardFocus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace backend {

void GiveKeyboardFocus(SDL_Window* window) {
    // SDL only focuses a window that is viewable; an X11 focus on any other is an error.
    if (SDL_SetWindowInputFocus(window) != 0) {
        SDL_ClearError(); // "unsupported" on drivers without input focus: nothing to do then
        return;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetInputFocus(info.info.x11.display, info.info.x11.window, RevertToPointerRoot, CurrentTime);
    XFlush(info.info.x11.display);
}

} // namespace backend

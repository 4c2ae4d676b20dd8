// The wait of DisplayWait.h over Xlib and poll().
#include "DisplayWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <vector>

namespace backend {
namespace {

Display* g_display = nullptr;

int TakeEvent(SDL_Event& event) {
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 ? 1 : 0;
}

} // namespace

void NoteDisplay(SDL_Window* window) {
    if (g_display)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        g_display = info.info.x11.display;
}

int WaitOnDisplay(SDL_Event& event, int timeoutMs, const pollfd* others, int otherCount) {
    if (!g_display)
        return -1;
    if (TakeEvent(event))
        return 1;
    // XPending sends what is buffered and reads what has come, so that the events a reply brought in
    // with it, which the connection no longer holds, are not left waiting.
    if (XPending(g_display) == 0) {
        std::vector<pollfd> fds{pollfd{ConnectionNumber(g_display), POLLIN, 0}};
        fds.insert(fds.end(), others, others + otherCount);
        const int ready = poll(fds.data(), fds.size(), timeoutMs);
        // Interrupted by a signal, the pump below turns it into its event.
        if (ready == 0 || (ready > 0 && fds[0].revents == 0))
            return 0;
    }
    SDL_PumpEvents();
    return TakeEvent(event);
}

} // namespace backend

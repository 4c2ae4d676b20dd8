// The covered windows of CoveredWindows.h, from the X server's VisibilityNotify events.
#include "CoveredWindows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace backend {
namespace {

// Keeps a list of X11 windows, each with a flag for being wholly covered. WatchCoverage subscribes
// to a window's visibility changes and adds it as uncovered; NoteCoverage and NoteExposed update
// the flag as events arrive, and IsCovered reads it. Windows on other drivers never enter the list
// and so count as uncovered. The list has no lock, and an entry stays until ForgetCoverage removes
// it.
struct Watched {
    Window xWindow;
    ScreenId id;
    bool covered;
};

// A program has a few windows at a time.
std::vector<Watched>& WatchedWindows() {
    static std::vector<Watched> watched;
    return watched;
}

// The pointer is into the vector, so it holds only until the next window is added or removed.
Watched* Find(ScreenId id) {
    auto& watched = WatchedWindows();
    const auto it =
        std::find_if(watched.begin(), watched.end(), [id](const Watched& w) { return w.id == id; });
    return it == watched.end() ? nullptr : &*it;
}

} // namespace

void WatchCoverage(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Window xWindow = info.info.x11.window;
    // Event masks are per client: add to the one SDL chose for its own connection, which is this one.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xWindow, &attributes))
        return;
    XSelectInput(display, xWindow, attributes.your_event_mask | VisibilityChangeMask);
    // SDL discards these events by default, and NoteCoverage depends on them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    WatchedWindows().push_back({xWindow, SDL_GetWindowID(window), false});
}

void ForgetCoverage(ScreenId id) {
    std::erase_if(WatchedWindows(), [id](const Watched& w) { return w.id == id; });
}

bool IsCovered(ScreenId id) {
    const Watched* w = Find(id);
    return w && w->covered;
}

void NoteExposed(ScreenId id) {
    if (Watched* w = Find(id))
        w->covered = false;
}

bool NoteCoverage(const SDL_SysWMmsg* message, ScreenId& uncovered) {
    if (!message || message->subsystem != SDL_SYSWM_X11 || message->msg.x11.event.type != VisibilityNotify)
        return false;
    const XVisibilityEvent& visibility = message->msg.x11.event.xvisibility;
    auto& watched = WatchedWindows();
    // The X event carries the server's window, not SDL's id, so Find cannot be used here.
    const auto it = std::find_if(watched.begin(), watched.end(),
                                 [&](const Watched& w) { return w.xWindow == visibility.window; });
    if (it == watched.end())
        return false;
    const bool wasCovered = it->covered;
    it->covered = visibility.state == VisibilityFullyObscured;
    // Only leaving the fully covered state counts: covered to partly covered returns true, partly
    // covered to clear returns false, and then `uncovered` is left untouched.
    if (!wasCovered || it->covered)
        return false;
    uncovered = it->id;
    return true;
}

} // namespace backend

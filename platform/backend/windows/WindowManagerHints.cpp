// Owned and modal windows for the window manager, over SDL and, where SDL says too little, Xlib.
// SDL_SetWindowModalFor gives X11 only WM_TRANSIENT_FOR (the type stays _NET_WM_WINDOW_TYPE_NORMAL and
// no state is set), and gives Wayland set_parent only for a toplevel that exists, which SDL makes anew
// each time a window is shown. What a window should carry is kept with the SDL window itself.
#include "backend/WindowManagerHints.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace backend {
namespace {

const char* const kOwnerKey = "backend.owner"; // the owner's ScreenId
const char* const kModalKey = "backend.modal"; // non-null while modal

constexpr long kNetWmStateRemove = 0, kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;

SDL_Window* Find(ScreenId id) {
    return id ? SDL_GetWindowFromID(id) : nullptr;
}

SDL_SYSWM_TYPE Subsystem(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) ? info.subsystem : SDL_SYSWM_UNKNOWN;
}

SDL_Window* OwnerOf(SDL_Window* window) {
    const auto owner = reinterpret_cast<std::uintptr_t>(SDL_GetWindowData(window, kOwnerKey));
    return Find(static_cast<ScreenId>(owner));
}

bool IsModal(SDL_Window* window) {
    return SDL_GetWindowData(window, kModalKey) != nullptr;
}

struct X11Window {
    Display* display;
    ::Window window;
    Atom Intern(const char* name) const { return XInternAtom(display, name, False); }
};

void SetDialogType(const X11Window& x) {
    const Atom type = x.Intern("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(x.display, x.window, x.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
}

std::vector<Atom> StateOf(const X11Window& x) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(x.display, x.window, x.Intern("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (type == XA_ATOM && format == 32) {
            const auto* values = reinterpret_cast<const Atom*>(data); // format 32 arrives as longs
            atoms.assign(values, values + count);
        }
        XFree(data);
    }
    return atoms;
}

// A window that is not mapped tells its state through the property, which the window manager reads
// when it maps the window (and removes when the window is withdrawn).
void WriteState(const X11Window& x, bool owned, bool modal) {
    std::vector<Atom> atoms = StateOf(x);
    const Atom modalAtom = x.Intern("_NET_WM_STATE_MODAL");
    std::erase(atoms, modalAtom);
    auto add = [&atoms](Atom a) {
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end())
            atoms.push_back(a);
    };
    if (owned) {
        add(x.Intern("_NET_WM_STATE_SKIP_TASKBAR"));
        add(x.Intern("_NET_WM_STATE_SKIP_PAGER"));
    }
    if (modal)
        add(modalAtom);
    XChangeProperty(x.display, x.window, x.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// A mapped window asks the window manager to change its state (EWMH: a client message to the root).
void RequestModalState(const X11Window& x, bool modal) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x.window;
    e.xclient.message_type = x.Intern("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = modal ? kNetWmStateAdd : kNetWmStateRemove;
    e.xclient.data.l[1] = static_cast<long>(x.Intern("_NET_WM_STATE_MODAL"));
    e.xclient.data.l[3] = kSourceApplication;
    XSendEvent(x.display, DefaultRootWindow(x.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

bool AsX11(SDL_Window* window, X11Window& x) {
    SDL_SysWMinfo info;
    if (Subsystem(window, info) != SDL_SYSWM_X11)
        return false;
    x = {info.info.x11.display, info.info.x11.window};
    return true;
}

bool Shown(SDL_Window* window) {
    return !(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
}

} // namespace

void SetScreenOwner(ScreenId id, ScreenId owner) {
    SDL_Window* w = Find(id);
    SDL_Window* o = Find(owner);
    if (!w || !o || o == w)
        return;
    SDL_SetWindowData(w, kOwnerKey, reinterpret_cast<void*>(static_cast<std::uintptr_t>(owner)));
    X11Window x;
    if (!AsX11(w, x))
        return;                  // Wayland: after each show
    SDL_SetWindowModalFor(w, o); // WM_TRANSIENT_FOR
    SetDialogType(x);
    if (!Shown(w))
        WriteState(x, true, IsModal(w));
    XFlush(x.display);
}

void SetScreenModal(ScreenId id, bool modal) {
    SDL_Window* w = Find(id);
    if (!w || IsModal(w) == modal)
        return;
    SDL_SetWindowData(w, kModalKey, modal ? w : nullptr);
    X11Window x;
    if (!AsX11(w, x))
        return;
    if (Shown(w))
        RequestModalState(x, modal);
    else
        WriteState(x, OwnerOf(w) != nullptr, modal);
    XFlush(x.display);
}

void FlashScreenWindow(ScreenId id) {
    if (SDL_Window* w = Find(id)) {
        SDL_FlashWindow(w, SDL_FLASH_BRIEFLY);
        SDL_ClearError(); // "unsupported" on drivers that cannot: nothing to do then
    }
}

void NameApplicationForDesktop() {
#ifdef DESKTOP_ENTRY_ID
    // SDL 2.26 reads these when its driver starts; names the user set win.
    setenv("SDL_VIDEO_X11_WMCLASS", DESKTOP_ENTRY_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", DESKTOP_ENTRY_ID, 0);
#endif
}

void BeforeShowingScreenWindow(SDL_Window* window) {
    X11Window x;
    const bool owned = OwnerOf(window) != nullptr;
    if ((owned || IsModal(window)) && AsX11(window, x))
        WriteState(x, owned, IsModal(window));
}

void AfterShowingScreenWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!OwnerOf(window) || Subsystem(window, info) != SDL_SYSWM_WAYLAND)
        return;
    // A hidden window has no toplevel to name: the protocol then takes the parent's own parent.
    SDL_Window* parent = OwnerOf(window);
    while (parent && !Shown(parent))
        parent = OwnerOf(parent);
    if (parent)
        SDL_SetWindowModalFor(window, parent); // xdg_toplevel.set_parent
}

} // namespace backend

// SDL events turned into neutral events (the test hooks that inject them are in EventInjection.cpp).
#include "backend/Events.h"

#include <SDL.h>

#include <algorithm>

#include "backend/DisplayScale.h"
#include "accessibility/AccessibilityLoop.h"
#include "windows/CoveredWindows.h"
#include "windows/DisplayWait.h"
#include "KeyCodes.h"

namespace backend {
namespace {

int VirtualKeyOf(SDL_Keycode k) {
    for (const KeyCodes& r : kKeyCodes)
        if (k >= r.sdl && k < r.sdl + r.count)
            return r.virtualKey + (k - r.sdl);
    return 0;
}

unsigned ButtonBit(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return kLeft;
    case SDL_BUTTON_RIGHT:
        return kRight;
    case SDL_BUTTON_MIDDLE:
        return kMiddle;
    default:
        return 0;
    }
}

unsigned ButtonMask(Uint32 state) {
    return ((state & SDL_BUTTON_LMASK) ? kLeft : 0) | ((state & SDL_BUTTON_RMASK) ? kRight : 0) |
           ((state & SDL_BUTTON_MMASK) ? kMiddle : 0);
}

// False for events the window manager has no use for.
bool Convert(const SDL_Event& e, Event& out) {
    out = Event{};
    switch (e.type) {
    case SDL_MOUSEMOTION:
        out.kind = EventKind::MouseMove;
        out.window = e.motion.windowID;
        out.x = PixelUnder(e.motion.x, DisplayScale());
        out.y = PixelUnder(e.motion.y, DisplayScale());
        out.buttons = ButtonMask(e.motion.state);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        out.window = e.button.windowID;
        out.x = PixelUnder(e.button.x, DisplayScale());
        out.y = PixelUnder(e.button.y, DisplayScale());
        out.button = ButtonBit(e.button.button);
        return out.button != 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
        out.window = e.key.windowID;
        out.virtualKey = VirtualKeyOf(e.key.keysym.sym);
        out.repeat = e.key.repeat != 0;
        out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        return out.virtualKey != 0;
    case SDL_WINDOWEVENT:
        out.window = e.window.windowID;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = EventKind::CloseRequest;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = EventKind::Minimized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.kind = EventKind::Restored;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            NoteExposed(out.window);
            out.kind = EventKind::Exposed;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            out.kind = EventKind::Moved;
            out.x = ScaleToProgram(e.window.data1, DisplayScale());
            out.y = ScaleToProgram(e.window.data2, DisplayScale());
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = EventKind::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = EventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out.kind = EventKind::PointerLeft;
            return true;
        default:
            return false;
        }
    case SDL_SYSWMEVENT:
        // A window seen again after being wholly covered is drawn again as X shows it.
        out.kind = EventKind::Exposed;
        return NoteCoverage(e.syswm.msg, out.window);
    default:
        return false;
    }
}

// A pump reads the display connection into SDL's queue, asking the connection several times. One a
// millisecond at most is enough for input to be seen at once, and a thread that looks for messages
// several times in a row (after a wait, around a timer's step and its painting) then pumps once.
Uint64 g_lastPump = 0;

void PumpMarked() {
    g_lastPump = SDL_GetPerformanceCounter();
}

void PumpUnlessJustPumped() {
    if (SDL_GetPerformanceCounter() - g_lastPump >= SDL_GetPerformanceFrequency() / 1000) {
        SDL_PumpEvents();
        PumpMarked();
    }
}

} // namespace

bool PollEvent(Event& event) {
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    ServeBusWhileBusy();
    PumpUnlessJustPumped();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        if (Convert(e, event))
            return true;
    return false;
}

bool WaitEvent(Event& event, int timeoutMs) {
    if (!StartEvents())
        return false;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        int left = -1;
        if (timeoutMs >= 0) {
            const Uint32 spent = SDL_GetTicks() - start;
            if (spent >= static_cast<Uint32>(timeoutMs))
                return PollEvent(event);
            left = timeoutMs - static_cast<int>(spent);
        }
        SDL_Event e;
        const int got = WaitSdlEvent(e, left, WaitOnDisplay);
        PumpMarked(); // the wait pumps as it ends, or has found nothing come
        if (!got)
            return left < 0 ? false : PollEvent(event);
        if (Convert(e, event))
            return true;
    }
}

} // namespace backend

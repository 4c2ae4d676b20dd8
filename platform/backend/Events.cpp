// SDL events turned into neutral events, and test injection into SDL's queue.
#include "backend/Events.h"

#include <SDL.h>

#include <algorithm>

#include "backend/DisplayScale.h"
#include "AccessibilityLoop.h"

namespace backend {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    Key key;
};
const KeyPair kKeys[] = {
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_TAB, Key::Tab},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},
    {SDLK_LSHIFT, Key::Shift},
    {SDLK_RSHIFT, Key::Shift},
    {SDLK_LCTRL, Key::Control},
    {SDLK_RCTRL, Key::Control},
    {SDLK_LALT, Key::Alt},
    {SDLK_RALT, Key::Alt},
    {SDLK_PAUSE, Key::Pause},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_SPACE, Key::Space},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_END, Key::End},
    {SDLK_HOME, Key::Home},
    {SDLK_LEFT, Key::Left},
    {SDLK_UP, Key::Up},
    {SDLK_RIGHT, Key::Right},
    {SDLK_DOWN, Key::Down},
    {SDLK_INSERT, Key::Insert},
    {SDLK_DELETE, Key::Delete},
};

// A key of a run (letters, digits, function keys), or Key::None.
struct KeyRun {
    SDL_Keycode first;
    Key key;
    int count;
};
const KeyRun kRuns[] = {{SDLK_a, Key::A, 26}, {SDLK_0, Key::Digit0, 10}, {SDLK_F1, Key::F1, 12}};

Key ToKey(SDL_Keycode k) {
    for (const KeyRun& r : kRuns)
        if (k >= r.first && k < r.first + r.count)
            return static_cast<Key>(static_cast<int>(r.key) + (k - r.first));
    for (const KeyPair& p : kKeys)
        if (p.sdl == k)
            return p.key;
    return Key::None;
}

SDL_Keycode FromKey(Key key) {
    const int n = static_cast<int>(key);
    for (const KeyRun& r : kRuns)
        if (n >= static_cast<int>(r.key) && n < static_cast<int>(r.key) + r.count)
            return r.first + (n - static_cast<int>(r.key));
    for (const KeyPair& p : kKeys)
        if (p.key == key)
            return p.sdl;
    return SDLK_UNKNOWN;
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
        out.key = ToKey(e.key.keysym.sym);
        out.repeat = e.key.repeat != 0;
        out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        return out.key != Key::None;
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
        case SDL_WINDOWEVENT_LEAVE:
            out.kind = EventKind::PointerLeft;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void Push(SDL_Event& e) {
    if (StartEvents())
        SDL_PushEvent(&e);
}

} // namespace

bool PollEvent(Event& event) {
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    ServeBusWhileBusy();
    SDL_Event e;
    while (SDL_PollEvent(&e))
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
        const int got = WaitSdlEvent(e, left);
        if (!got)
            return left < 0 ? false : PollEvent(event);
        if (Convert(e, event))
            return true;
    }
}

void InjectMouseMove(ScreenId id, int x, int y, unsigned buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = ((buttons & kLeft) ? SDL_BUTTON_LMASK : 0) |
                     ((buttons & kRight) ? SDL_BUTTON_RMASK : 0) |
                     ((buttons & kMiddle) ? SDL_BUTTON_MMASK : 0);
    Push(e);
}

void InjectMouseButton(ScreenId id, unsigned button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = button == kRight    ? SDL_BUTTON_RIGHT
                      : button == kMiddle ? SDL_BUTTON_MIDDLE
                                          : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

void InjectKey(ScreenId id, Key key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = FromKey(key);
    Push(e);
}

void InjectWindowEvent(ScreenId id, EventKind kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    switch (kind) {
    case EventKind::CloseRequest:
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case EventKind::Minimized:
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        break;
    case EventKind::Restored:
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        break;
    case EventKind::Exposed:
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        break;
    case EventKind::PointerLeft:
        e.window.event = SDL_WINDOWEVENT_LEAVE;
        break;
    default:
        return;
    }
    Push(e);
}

} // namespace backend

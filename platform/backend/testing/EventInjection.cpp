// Test hooks: events put into SDL's own queue, so that injected input takes the path real input takes.
// Built only into the test hooks, so that the program links none of it.
#include "backend/EventInjection.h"

#include <SDL.h>

#include "KeyCodes.h"

namespace backend {
namespace {

// Turns plain arguments into SDL events and queues them for whatever reads SDL's queue next. Each
// Inject function fills one zeroed local event and hands it to Push, which starts SDL's event
// subsystem first if it is not running. Virtual-key codes are translated through kKeyCodes, and
// window event kinds through a switch.
SDL_Keycode SdlKeyOf(int virtualKey) {
    // A row covers a run of consecutive codes, its end exclusive: in a row with virtualKey 65 and
    // count 26, code 67 gives r.sdl + 2, and 91 is outside it. The first row that matches wins.
    for (const KeyCodes& r : kKeyCodes)
        if (virtualKey >= r.virtualKey && virtualKey < r.virtualKey + r.count)
            return r.sdl + (virtualKey - r.virtualKey);
    return SDLK_UNKNOWN;
}

// SDL copies the event into its queue, so callers may pass a local. If the event subsystem cannot
// start, the event is dropped silently.
void Push(SDL_Event& e) {
    if (StartEvents())
        SDL_PushEvent(&e);
}

} // namespace

void InjectMouseMove(ScreenId id, int x, int y, unsigned buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    // Buttons are tested bit by bit because several can be held during a move.
    e.motion.state = ((buttons & kLeft) ? SDL_BUTTON_LMASK : 0) |
                     ((buttons & kRight) ? SDL_BUTTON_RMASK : 0) |
                     ((buttons & kMiddle) ? SDL_BUTTON_MMASK : 0);
    Push(e);
}

void InjectMouseButton(ScreenId id, unsigned button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    // Compared whole, since an event names one button: any value but kRight or kMiddle counts as
    // the left.
    e.button.button = button == kRight    ? SDL_BUTTON_RIGHT
                      : button == kMiddle ? SDL_BUTTON_MIDDLE
                                          : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

void InjectKey(ScreenId id, int virtualKey, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SdlKeyOf(virtualKey);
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
        // Leaves before Push, so nothing is queued.
        return;
    }
    Push(e);
}

} // namespace backend

// SDL events turned into neutral events, and test injection into SDL's queue.
#include "backend/Events.h"

#include <SDL.h>

#include <algorithm>

#include "backend/DisplayScale.h"
#include "AccessibilityLoop.h"
#include "CoveredWindows.h"

namespace backend {
namespace {

// The one table of keys, SDL's to Windows' virtual-key codes (written as numbers: the backend sees none
// of the Windows API). A row covers `count` keys whose codes follow each other on both sides (letters,
// digits, function keys). Where several SDL keys give one code, the first row's key is injected.
struct KeyCodes {
    SDL_Keycode sdl;
    int virtualKey;
    int count;
};
const KeyCodes kKeyCodes[] = {
    {SDLK_BACKSPACE, 0x08, 1}, // VK_BACK
    {SDLK_TAB, 0x09, 1},       // VK_TAB
    {SDLK_RETURN, 0x0D, 1},    // VK_RETURN
    {SDLK_KP_ENTER, 0x0D, 1},  // VK_RETURN
    {SDLK_LSHIFT, 0x10, 1},    // VK_SHIFT
    {SDLK_RSHIFT, 0x10, 1},    // VK_SHIFT
    {SDLK_LCTRL, 0x11, 1},     // VK_CONTROL
    {SDLK_RCTRL, 0x11, 1},     // VK_CONTROL
    {SDLK_LALT, 0x12, 1},      // VK_MENU
    {SDLK_RALT, 0x12, 1},      // VK_MENU
    {SDLK_PAUSE, 0x13, 1},     // VK_PAUSE
    {SDLK_ESCAPE, 0x1B, 1},    // VK_ESCAPE
    {SDLK_SPACE, 0x20, 1},     // VK_SPACE
    {SDLK_PAGEUP, 0x21, 1},    // VK_PRIOR
    {SDLK_PAGEDOWN, 0x22, 1},  // VK_NEXT
    {SDLK_END, 0x23, 1},       // VK_END
    {SDLK_HOME, 0x24, 1},      // VK_HOME
    {SDLK_LEFT, 0x25, 1},      // VK_LEFT
    {SDLK_UP, 0x26, 1},        // VK_UP
    {SDLK_RIGHT, 0x27, 1},     // VK_RIGHT
    {SDLK_DOWN, 0x28, 1},      // VK_DOWN
    {SDLK_INSERT, 0x2D, 1},    // VK_INSERT
    {SDLK_DELETE, 0x2E, 1},    // VK_DELETE
    {SDLK_0, '0', 10},         // digits: their ASCII codes
    {SDLK_a, 'A', 26},         // letters: their ASCII capitals
    {SDLK_F1, 0x70, 12},       // VK_F1 to VK_F12
};

int VirtualKeyOf(SDL_Keycode k) {
    for (const KeyCodes& r : kKeyCodes)
        if (k >= r.sdl && k < r.sdl + r.count)
            return r.virtualKey + (k - r.sdl);
    return 0;
}

SDL_Keycode SdlKeyOf(int virtualKey) {
    for (const KeyCodes& r : kKeyCodes)
        if (virtualKey >= r.virtualKey && virtualKey < r.virtualKey + r.count)
            return r.sdl + (virtualKey - r.virtualKey);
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

void Push(SDL_Event& e) {
    if (StartEvents())
        SDL_PushEvent(&e);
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
        const int got = WaitSdlEvent(e, left);
        PumpMarked(); // the wait pumps as it ends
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
        return;
    }
    Push(e);
}

} // namespace backend

// SDL events as neutral input events for the window manager (tests inject them: backend/EventInjection.h).
// Offers: polling and waiting with a time-out; mouse motion and buttons in screen-window coordinates
// (the program's pixels: at a display scale the pixel drawn under the pointer, backend/DisplayScale.h),
// the pointer leaving a window, keys by Windows' virtual-key codes, the window manager's close request,
// minimise/restore/expose/move and keyboard-focus changes.
// Leaves out: the wheel, text input and input methods, touch, joysticks, drag and drop.
#pragma once

#include <cstdint>

#include "backend/Screen.h"

namespace backend {

enum class EventKind {
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    CloseRequest,
    Minimized,
    Restored,
    Exposed,
    Moved,
    FocusGained,
    FocusLost,
    PointerLeft, // the pointer left the screen window
};

// Mouse buttons, as bits: the window manager's own button flags, so it takes them unconverted.
constexpr unsigned kLeft = 0x0001, kRight = 0x0002, kMiddle = 0x0010;

struct Event {
    EventKind kind = EventKind::MouseMove;
    ScreenId window = 0;
    int x = 0, y = 0;     // mouse: window coordinates; Moved: the window's new screen position
    unsigned buttons = 0; // MouseMove: the buttons held (kLeft, kRight, kMiddle)
    unsigned button = 0;  // ButtonDown/ButtonUp: the one button
    int virtualKey = 0;   // keys: the Windows virtual-key code (VK_ESCAPE, 'A', ...)
    bool repeat = false;  // KeyDown from auto-repeat
    bool alt = false;     // keys: Alt held, as the system saw it
};

// Take one event if there is one (events of no interest are skipped).
bool PollEvent(Event& event);
// Wait up to timeoutMs (-1: without limit) for one event; false when the time ran out, or earlier, once
// work for the accessibility bus has been done (it may have posted messages).
bool WaitEvent(Event& event, int timeoutMs);

} // namespace backend

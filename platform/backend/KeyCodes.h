// The backend's internals: SDL's keys and Windows' virtual-key codes, for reading and injecting keys.
#pragma once

#include <SDL.h>

namespace backend {

// The one table of keys, SDL's to Windows' virtual-key codes (written as numbers: the backend sees none
// of the Windows API). A row covers `count` keys whose codes follow each other on both sides (letters,
// digits, function keys). Where several SDL keys give one code, the first row's key is injected.
struct KeyCodes {
    SDL_Keycode sdl;
    int virtualKey;
    int count;
};
inline constexpr KeyCodes kKeyCodes[] = {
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

} // namespace backend

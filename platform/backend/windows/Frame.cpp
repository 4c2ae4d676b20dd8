// The frame request of Frame.h, made as the Motif hints property on X11.
#include "Frame.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace backend {
namespace {

// The _MOTIF_WM_HINTS property: flags, functions, decorations, input mode, status.
constexpr long kHintsFunctions = 1, kHintsDecorations = 2;
constexpr long kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
constexpr long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64;

} // namespace

void RequestFrameBoxes(SDL_Window* window, bool minimizeBox, bool maximizeBox) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the element
    // type must stay. With neither box, functions are 4 + 32 = 36 and decorations 2 + 8 + 16 = 26;
    // with both boxes they become 60 and 122.
    long hints[5] = {kHintsFunctions | kHintsDecorations, kFuncMove | kFuncClose,
                     kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
    // Each box needs both bits: one allows the action, the other draws the button.
    if (minimizeBox) {
        hints[1] |= kFuncMinimize;
        hints[2] |= kDecorMinimize;
    }
    if (maximizeBox) {
        hints[1] |= kFuncMaximize;
        hints[2] |= kDecorMaximize;
    }
    Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // The property's type is its own atom, and the 5 counts longs, not bytes.
    XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

} // namespace backend

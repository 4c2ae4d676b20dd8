// Screen windows that the X server reports wholly covered by other windows. Nothing drawn on them would
// show, so nothing is: their updates are not sent, and the Windows layer clips drawing on them away, as
// Windows clips what a program draws on a window that nothing shows. The window is painted whole again
// once any of it shows (where X keeps what was on a covered window, what it keeps is out of date by then).
// Offers: WatchCoverage/ForgetCoverage around a window's life, IsCovered, NoteCoverage and NoteExposed
// for the events that change it. Leaves out: partly covered windows (X clips those itself), and other
// drivers, where no window counts as covered.
#pragma once

#include "backend/Screen.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace backend {

// On X11: asks the server for the window's changes of visibility, which then come as SDL_SYSWMEVENT.
void WatchCoverage(SDL_Window* window);
void ForgetCoverage(ScreenId id);
bool IsCovered(ScreenId id);
// Takes in a window-system event; true, with its window, when it shows part of a window that was covered.
bool NoteCoverage(const SDL_SysWMmsg* message, ScreenId& uncovered);
// Part of the window was exposed, so it shows: no visibility event may follow when a compositing manager
// starts to redirect the windows, which it shows whatever covers them.
void NoteExposed(ScreenId id);

} // namespace backend

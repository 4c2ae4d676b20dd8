// The keyboard focus of a screen window, given so that keys typed while windows come and go are kept.
// Offers: GiveKeyboardFocus (X11: the focus reverts to the window under the pointer; elsewhere SDL's).
// Leaves out: which window gets the focus, which the Windows layer decides.
#pragma once

struct SDL_Window;

namespace backend {

// Gives the window the keyboard. On X11 the focus reverts to the window under the pointer when the
// window is unmapped, not to no window as SDL sets it: the X server would throw away the keys typed
// between a dialog's closing and the next window's taking the focus, where Windows keeps them in the
// thread's queue for whichever window has the focus when they are read.
void GiveKeyboardFocus(SDL_Window* window);

} // namespace backend

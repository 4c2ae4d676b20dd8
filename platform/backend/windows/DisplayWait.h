// A wait for the X server's next event on the display connection itself. SDL's own wait reads the
// connection several times around each wait, each read finding nothing; with a program that steps 25
// times a second, those reads are a large share of its idle time. This wait asks Xlib once whether
// anything has come, then sleeps on the connection, and pumps SDL only when something came.
// Offers: NoteDisplay, for each window made; WaitOnDisplay, which also ends when another descriptor
// is ready. Leaves out: other video drivers, and waits that another thread may have to end (an
// SDL_PushEvent from another thread ends only SDL's own wait).
#pragma once

union SDL_Event;
struct SDL_Window;
struct pollfd;

namespace backend {

// Remembers the X display of SDL's windows, from the first window made on it.
void NoteDisplay(SDL_Window* window);
// As SDL_WaitEventTimeout (SDL_WaitEvent for -1): 1 with an event, 0 without, and 0 early when one of
// `others` is ready or what came was nothing SDL passes on. -1, having done nothing, when no X display
// is known.
int WaitOnDisplay(SDL_Event& event, int timeoutMs, const pollfd* others, int otherCount);

} // namespace backend

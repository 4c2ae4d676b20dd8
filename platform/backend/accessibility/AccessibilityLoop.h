// The accessibility bus's share of the thread's wait, for the backend's own files (Events.cpp and the
// accessibility tree): once the bridge runs, GLib's default main context is served on the thread that
// runs the message loop, and its wait wakes for the bus as it does for input.
// Offers: starting that service, a wait for one SDL event that also serves the bus, and serving the
// bus from a loop that never waits. Leaves out: every other GLib context.
#pragma once

union SDL_Event;
struct pollfd;

namespace backend {

// From now on waits serve GLib's default main context; called once, on the message loop's thread.
void StartServingBus();
// A wait on the window system's own connection that also ends when one of `others` is ready (as
// windows/DisplayWait.h's): 1 with an event, 0 without, -1, having done nothing, where there is none.
using ConnectionWait = int (*)(SDL_Event& event, int timeoutMs, const pollfd* others, int otherCount);
// As SDL_WaitEventTimeout (SDL_WaitEvent for -1): 1 with an event, 0 without, through `wait` where it
// serves, else through SDL's own wait. While the bus is served, it also returns 0, early, once the
// bus's work has been done, so that what that work posted is seen.
int WaitSdlEvent(SDL_Event& event, int timeoutMs, ConnectionWait wait);
// Serves the bus without waiting, at most every few milliseconds: for a loop that stays busy.
void ServeBusWhileBusy();

} // namespace backend

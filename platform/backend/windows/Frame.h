// The window manager's frame of a screen window: which boxes its caption offers.
// Offers: RequestFrameBoxes (X11: the Motif hints that window managers read; elsewhere nothing).
// Leaves out: everything else about decorations, which the window manager owns.
#pragma once

struct SDL_Window;

namespace backend {

// Asks for a caption with a close box and no sizing border, with or without the minimise and
// maximise boxes. Window managers that ignore the request keep their own frame.
void RequestFrameBoxes(SDL_Window* window, bool minimizeBox, bool maximizeBox);

} // namespace backend

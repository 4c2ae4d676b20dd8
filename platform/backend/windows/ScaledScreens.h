// Screen windows at a display scale other than 100 %: each keeps a framebuffer at the program's size,
// which is what the program draws into, and what changed in it is drawn enlarged to the window surface.
// Offers: keeping, dropping and reaching a window's framebuffer, and presenting changed rectangles.
// Leaves out: everything at 100 %, where the window surface itself is the framebuffer.
#pragma once

#include "backend/Screen.h"

struct SDL_Window;

namespace backend {

// (Re)makes the framebuffer of `id` at the program's size, cleared to black.
void KeepProgramFramebuffer(ScreenId id, int width, int height);
void DropProgramFramebuffer(ScreenId id);
bool GetProgramFramebuffer(ScreenId id, ScreenPixels& pixels);
// Draws `rects` (framebuffer pixels) of the framebuffer of `id` to `window`'s surface, and shows them.
void PresentScaled(SDL_Window* window, ScreenId id, const Rect* rects, int count);

} // namespace backend

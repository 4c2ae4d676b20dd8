// Enlarging a framebuffer onto the screen: the program's pixels drawn at the display scale, a rectangle
// at a time, so that only what changed is redrawn.
// Offers: which screen rectangle a changed framebuffer rectangle touches, and redrawing one screen
// rectangle, nearest-neighbour at a whole multiple (crisp) and bilinear otherwise (smooth). Every
// rectangle is worked out from the same mapping of the whole image, so neighbouring redraws leave no
// seams.
// Leaves out: shrinking (scales below 100 %) and alpha (a blended pixel's top byte is 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "backend/Screen.h"

namespace backend {

struct PixelPlane {
    std::uint32_t* pixels = nullptr; // top-down, 0x00RRGGBB
    std::ptrdiff_t pitch = 0;        // words
    int width = 0, height = 0;
};

// The screen rectangle whose pixels depend on `changed` (framebuffer pixels) at `percent`, within a
// screen plane of the given size; empty for an empty change.
Rect ScreenRectOf(const Rect& changed, int percent, int screenWidth, int screenHeight);

// Redraws `area` of `screen` from `framebuffer` enlarged by `percent` (at least 100).
void StretchArea(const PixelPlane& framebuffer, const PixelPlane& screen, const Rect& area, int percent);

} // namespace backend

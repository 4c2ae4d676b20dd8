// Framebuffers at the program's size for screen windows shown enlarged, and their scaled presentation.
#include "ScaledScreens.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "backend/DisplayScale.h"
#include "backend/Stretch.h"

namespace backend {
namespace {

// Holds one program-sized pixel buffer per screen window and enlarges changed parts of it onto the
// window surface. KeepProgramFramebuffer makes or remakes a buffer, GetProgramFramebuffer lends
// out its memory for drawing, and PresentScaled stretches the given rectangles and shows them.
// DropProgramFramebuffer ends a buffer's life.
struct Framebuffer {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
};

std::unordered_map<ScreenId, Framebuffer>& Framebuffers() {
    static std::unordered_map<ScreenId, Framebuffer> framebuffers;
    return framebuffers;
}

} // namespace

void KeepProgramFramebuffer(ScreenId id, int width, int height) {
    Framebuffer& f = Framebuffers()[id];
    f.width = std::max(width, 1);
    f.height = std::max(height, 1);
    // Old contents are lost even at an unchanged size, and the storage may move, so pointers from
    // GetProgramFramebuffer must be fetched again.
    f.pixels.assign(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height), 0);
}

void DropProgramFramebuffer(ScreenId id) {
    Framebuffers().erase(id);
}

bool GetProgramFramebuffer(ScreenId id, ScreenPixels& pixels) {
    auto it = Framebuffers().find(id);
    if (it == Framebuffers().end())
        return false;
    pixels.pixels = it->second.pixels.data();
    // Rows have no padding, so the pitch, counted in pixels, equals the width.
    pixels.pitch = it->second.width;
    pixels.width = it->second.width;
    pixels.height = it->second.height;
    return true;
}

void PresentScaled(SDL_Window* window, ScreenId id, const Rect* rects, int count) {
    auto it = Framebuffers().find(id);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (it == Framebuffers().end() || !surface || surface->format->BytesPerPixel != 4)
        return;
    Framebuffer& f = it->second;
    const PixelPlane from{f.pixels.data(), f.width, f.width, f.height};
    // SDL gives the pitch in bytes: 4800 becomes 1200 pixels, which may exceed the surface's width
    // if rows are padded.
    const PixelPlane to{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                        surface->h};
    const int percent = DisplayScale();
    std::vector<SDL_Rect> shown;
    shown.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Rect r = ScreenRectOf(rects[i], percent, to.width, to.height);
        // A rectangle left with no area on the surface is neither stretched nor shown.
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        StretchArea(from, to, r, percent);
        shown.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    // All rectangles are stretched first and then shown in a single call.
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
}

} // namespace backend

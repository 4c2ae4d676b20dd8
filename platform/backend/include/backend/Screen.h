// Screen windows over SDL video: one SDL window per top-level window, whose 32-bpp window surface is
// exactly that window's client area, plus the displays.
// Offers: lazy video start-up (SDL_VIDEODRIVER honoured), hidden creation at a given place and size,
// show/hide, move, resize, minimise/restore, raise with keyboard focus, title, icon, the surface's
// pixels, pushing changed rectangles to the screen, display bounds and usable bounds. Places, sizes,
// pixels and bounds are the program's: at a display scale other than 100 % (backend/DisplayScale.h) the
// screen's are that many times larger, and each window is drawn to the screen enlarged.
// Leaves out: resizable windows, fullscreen, cursors, any non-client drawing (the caption and frame are
// the system window manager's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace backend {

using ScreenId = std::uint32_t; // 0: no screen window

// Screen coordinates in pixels; left and top inside, right and bottom outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

bool StartEvents(); // the event queue alone, for waiting before any window exists

// What the window manager's frame should offer: a caption with a close box, and which other boxes.
struct ScreenFrame {
    bool caption = true;
    bool minimizeBox = false;
    bool maximizeBox = false;
};
ScreenId CreateScreenWindow(const std::wstring& title, const Rect& rect, const ScreenFrame& frame); // hidden
void DestroyScreenWindow(ScreenId id);
void SetScreenTitle(ScreenId id, const std::wstring& title);
void ShowScreenWindow(ScreenId id, bool shown);
void MoveScreenWindow(ScreenId id, int x, int y);
void ResizeScreenWindow(ScreenId id, int width, int height);
void MinimizeScreenWindow(ScreenId id);
void RestoreScreenWindow(ScreenId id);
void FocusScreenWindow(ScreenId id); // raise it and give it the keyboard
bool HasKeyboardFocus(ScreenId id);  // SDL's current keyboard focus, after the events pumped so far
bool AnyHasKeyboardFocus();          // the same for any of the program's windows
void SetScreenIcon(ScreenId id, int width, int height, const std::uint32_t* argb); // 0xAARRGGBB rows

struct ScreenPixels {
    std::uint32_t* pixels = nullptr; // top-down, 0x00RRGGBB
    std::ptrdiff_t pitch = 0;        // words
    int width = 0, height = 0;
    bool covered = false; // the window system reports the window wholly covered: nothing drawn shows
};
bool GetScreenPixels(ScreenId id, ScreenPixels& pixels);
void PresentScreenRects(ScreenId id, const Rect* rects, int count);

int DisplayCount();
bool GetDisplayBounds(int index, Rect& bounds, Rect& usable);

} // namespace backend

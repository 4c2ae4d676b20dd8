// What the rest of the platform layer needs of GDI beyond the public calls: window device contexts,
// direct pixel access for drawing code (text, controls), the window manager's side of a window DC, the
// font faces behind font handles, and the small drawing steps of the controls.
#pragma once

#include <algorithm>
#include <cstdint>

#include "wingdi_text.h"

namespace backend {
struct FontFace;
}

namespace win32::detail {

// A 32-bpp surface as drawing code sees it: row 0 at the top, pixel words 0x00RRGGBB.
struct DrawTarget {
    std::uint32_t* pixels = nullptr; // top-left pixel of the surface
    std::ptrdiff_t pitch = 0;        // words from one row to the row below (negative for bottom-up DIBs)
    int width = 0, height = 0;       // whole surface
    POINT origin{0, 0};              // where the DC's point (0, 0) lies on the surface
    RECT clip{0, 0, 0, 0};           // surface coordinates, already inside the surface
    HWND window = nullptr;           // set for window DCs: what is drawn must be marked changed
    std::uint64_t versionBefore = 0; // window DCs: the surface's version before this drawing
    std::uint32_t& At(int x, int y) const { return pixels[y * pitch + x]; }
    // The part of `rc` (DC coordinates) inside the clip, in surface coordinates; may be empty. Moved to
    // the surface in 64 bits, since a rectangle may reach to the ends of the coordinates.
    RECT ToSurface(const RECT& rc) const {
        auto moved = [](LONG v, LONG by, LONG low, LONG high) {
            return static_cast<LONG>(std::clamp<std::int64_t>(std::int64_t{v} + by, low, high));
        };
        return RECT{moved(rc.left, origin.x, clip.left, clip.right),
                    moved(rc.top, origin.y, clip.top, clip.bottom),
                    moved(rc.right, origin.x, clip.left, clip.right),
                    moved(rc.bottom, origin.y, clip.top, clip.bottom)};
    }
};

// The pixel word of a colour.
inline std::uint32_t PixelWord(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Fills `target` for a DC whose target is 32 bpp; false for any other DC (then draw nothing).
bool AcquireDrawTarget(HDC hdc, DrawTarget& target);
// Tells the window manager that `rcSurface` (surface coordinates) of a window target changed.
void NoteDrawn(const DrawTarget& target, const RECT& rcSurface);
// Fills the visible part of `rc` (DC coordinates) with `word` and notes it drawn.
void FillDCRect(const DrawTarget& target, const RECT& rc, std::uint32_t word);

// Window DCs: created by GetDC/BeginPaint, deleted by ReleaseDC/EndPaint. BeginPaint's DC draws only
// inside `paintArea` (client coordinates); the others on the whole client area.
HDC CreateWindowDC(HWND hwnd, const RECT* paintArea = nullptr);
HWND WindowOfDC(HDC hdc); // null for memory DCs and stale handles
BOOL DeleteWindowDC(HDC hdc);
// The font, text colour and background mode a DC holds, for the text code.
struct DCTextState {
    HFONT font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2; // OPAQUE
};
DCTextState* TextStateOf(HDC hdc);

// A solid brush that the system owns, for GetSysColorBrush: DeleteObject leaves it, as it leaves the
// stock objects.
HBRUSH CreateSystemBrush(COLORREF color);

// Font objects belong to the text code (gdi/Text.cpp); GetStockObject and DeleteObject route to it.
HGDIOBJ StockFont(int index);    // null when `index` names no stock font
bool DeleteFont(HGDIOBJ object); // false when `object` is not a live font

// Implemented by the window manager (windows/): where a window's DC draws. A window that has
// no framebuffer (destroyed, minimised, hidden) gives false, and drawing on its DC does nothing.
struct WindowSurface {
    std::uint32_t* pixels = nullptr; // top-down, 32 bpp
    std::ptrdiff_t pitch = 0;        // in words
    int width = 0, height = 0;
    POINT clientOrigin{0, 0}; // the window's client (0, 0) on the surface
    // The window's client area on the surface, clipped to its ancestors and to the surface; empty while
    // the window is wholly covered.
    RECT clip{0, 0, 0, 0};
};
bool ResolveWindowSurface(HWND hwnd, WindowSurface& surface);
void MarkWindowSurfaceChanged(HWND hwnd, const RECT& rcSurface);
// The version of the surface of hwnd's top-level window (0 when there is none): a new one, unique in the
// process, whenever a DC is about to draw on it, a change is marked on it or it is made anew. So what a copy
// left on the surface is still there as long as the version is the one the copy ended with.
std::uint64_t SurfaceVersion(HWND hwnd);
// Gives the surface a new version, for a DC about to draw on it or a surface made anew; returns the
// version it had.
std::uint64_t NewSurfaceVersion(HWND hwnd);

// The depths a DIB section can have: 1, 4, 8, 16, 24 and 32 bits per pixel (for the resource loader).
bool ValidDepth(int bpp);

// What the text drawing code and the controls need of font objects beyond the public calls.
// The face behind a font handle; null for a stale or foreign handle.
backend::FontFace* FaceOfFont(HFONT font);
// The face a DC draws with: its selected font, or the system font when it has none (or a deleted one).
backend::FontFace* FaceOfDC(HDC hdc);

// Small drawing steps for the controls, in DC coordinates, clipped like FillRect.
void FillSolid(HDC hdc, const RECT& rc, COLORREF colour);
// A 1-px outline whose top and left edges take `topLeft` and bottom and right edges `bottomRight`.
void FrameTwoTone(HDC hdc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight);
// A filled rectangle with rounded corners of `radius` px and a 1-px border, edges anti-aliased against
// what is already on the target.
void FillRoundedRect(HDC hdc, const RECT& rc, int radius, COLORREF fill, COLORREF border);

} // namespace win32::detail

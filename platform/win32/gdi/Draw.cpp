// Focus cues and rounded rectangles, drawn straight onto the DC's 32-bpp target.
#include "winuser.h"

#include <algorithm>
#include <cmath>

#include "gdi/Internal.h"

namespace win32::detail {
namespace {

std::uint32_t Mix(std::uint32_t dst, std::uint32_t src, float amount) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float d = static_cast<float>((dst >> shift) & 0xFF),
                    s = static_cast<float>((src >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(std::lround(d + (s - d) * amount)) << shift;
    }
    return out;
}

// Signed distance from (x, y) to the outline of a rounded rectangle centred at the origin.
float RoundedDistance(float x, float y, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x) - (halfW - radius), qy = std::fabs(y) - (halfH - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

} // namespace

void FillSolid(HDC hdc, const RECT& rc, COLORREF colour) {
    DrawTarget t;
    if (AcquireDrawTarget(hdc, t))
        FillDCRect(t, rc, PixelWord(colour));
}

void FrameTwoTone(HDC hdc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight) {
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    FillSolid(hdc, RECT{rc.left, rc.top, rc.right, rc.top + 1}, topLeft);
    FillSolid(hdc, RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, topLeft);
    FillSolid(hdc, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, bottomRight);
    FillSolid(hdc, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, bottomRight);
}

void FillRoundedRect(HDC hdc, const RECT& rc, int radius, COLORREF fill, COLORREF border) {
    DrawTarget t;
    if (!AcquireDrawTarget(hdc, t) || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    const RECT s = t.ToSurface(rc);
    const float halfW = (rc.right - rc.left) / 2.0f, halfH = (rc.bottom - rc.top) / 2.0f;
    const float cx = rc.left + t.origin.x + halfW, cy = rc.top + t.origin.y + halfH;
    const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(halfW, halfH));
    const float innerR = std::max(r - 1.0f, 0.0f);
    const std::uint32_t fillWord = PixelWord(fill), borderWord = PixelWord(border);
    for (LONG y = s.top; y < s.bottom; ++y) {
        for (LONG x = s.left; x < s.right; ++x) {
            const float px = x + 0.5f - cx, py = y + 0.5f - cy;
            const float outer = std::clamp(0.5f - RoundedDistance(px, py, halfW, halfH, r), 0.0f, 1.0f);
            if (outer <= 0.0f)
                continue;
            const float inner =
                std::clamp(0.5f - RoundedDistance(px, py, halfW - 1.0f, halfH - 1.0f, innerR), 0.0f, 1.0f);
            std::uint32_t& pixel = t.At(x, y);
            pixel = Mix(Mix(pixel, borderWord, outer), fillWord, inner);
        }
    }
    NoteDrawn(t, s);
}

} // namespace win32::detail

using namespace win32::detail;

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
    DrawTarget t;
    if (!lprc || !AcquireDrawTarget(hDC, t))
        return FALSE;
    const RECT& r = *lprc;
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    const RECT s = t.ToSurface(r);
    auto invert = [&](LONG x, LONG y) {
        // Pixels alternate along the outline, counted from the rectangle's own corner.
        const LONG sx = x + t.origin.x, sy = y + t.origin.y;
        if (((x - r.left) + (y - r.top)) % 2 == 0 && sx >= s.left && sx < s.right && sy >= s.top &&
            sy < s.bottom)
            t.At(sx, sy) ^= 0xFFFFFF;
    };
    for (LONG x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        if (r.bottom - 1 > r.top)
            invert(x, r.bottom - 1);
    }
    for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 > r.left)
            invert(r.right - 1, y);
    }
    NoteDrawn(t, s);
    return TRUE;
}

// Where a window DC draws: its top-level window's framebuffer (the SDL window surface) at the window's
// client origin, clipped to its client area and its ancestors'. Changed rectangles are gathered per
// screen window and pushed to the screen when a window DC is released, when a dispatched message ends
// and before the thread waits.
#include <algorithm>

#include "backend/Screen.h"
#include "gdi/Internal.h"
#include "windows/Internal.h"
#include "Rects.h"
#include "windows/WindowTable.h"

namespace win32::detail {
namespace {

constexpr std::size_t kMaxChangedRects = 8;

std::uint64_t g_lastSurfaceVersion = 0;

void RenewSurfaceVersion(Window& topLevel) {
    topLevel.surfaceVersion = ++g_lastSurfaceVersion;
}

bool Touch(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Adds a rectangle, merging it with those it touches; past a few, everything becomes one.
void AddChanged(std::vector<RECT>& list, RECT r) {
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (Touch(*it, r)) {
                r = Union(*it, r);
                list.erase(it);
                merged = true;
                break;
            }
        }
    }
    list.push_back(r);
    if (list.size() > kMaxChangedRects) {
        RECT all = list.front();
        for (const RECT& x : list)
            all = Union(all, x);
        list.assign(1, all);
    }
}

} // namespace

bool ResolveWindowSurface(HWND hwnd, WindowSurface& surface) {
    Window* w = FindWnd(hwnd);
    if (!w)
        return false;
    // Walk up to the top-level window, moving the origin and narrowing the clip at each level.
    POINT origin{0, 0};
    RECT clip{0, 0, w->Width(), w->Height()};
    Window* cur = w;
    while (cur->IsChildWindow()) {
        if (!(cur->style & WS_VISIBLE))
            return false;
        origin.x += cur->rect.left;
        origin.y += cur->rect.top;
        clip = {clip.left + cur->rect.left, clip.top + cur->rect.top, clip.right + cur->rect.left,
                clip.bottom + cur->rect.top};
        cur = FindWnd(cur->parent);
        if (!cur)
            return false;
        clip = Intersect(clip, RECT{0, 0, cur->Width(), cur->Height()});
    }
    if (!(cur->style & WS_VISIBLE) || (cur->style & WS_MINIMIZE) || !cur->screen)
        return false;
    backend::ScreenPixels px;
    if (!backend::GetScreenPixels(cur->screen, px))
        return false;
    // What a program draws on a window that nothing shows is clipped away, as Windows does without a
    // compositor: the window is painted again once any of it shows.
    clip = px.covered ? RECT{0, 0, 0, 0} : Intersect(clip, RECT{0, 0, px.width, px.height});
    surface.pixels = px.pixels;
    surface.pitch = px.pitch;
    surface.width = px.width;
    surface.height = px.height;
    surface.clientOrigin = origin;
    surface.clip = clip;
    return true;
}

void MarkWindowSurfaceChanged(HWND hwnd, const RECT& rcSurface) {
    Window* root = FindWnd(RootOf(hwnd));
    if (root && root->screen && !Empty(rcSurface)) {
        AddChanged(root->changed, rcSurface);
        RenewSurfaceVersion(*root);
    }
}

void MarkWholeSurfaceChanged(HWND topLevel) {
    Window* w = FindWnd(topLevel);
    if (w && w->screen && w->Width() > 0 && w->Height() > 0) {
        AddChanged(w->changed, RECT{0, 0, w->Width(), w->Height()});
        RenewSurfaceVersion(*w);
    }
}

std::uint64_t SurfaceVersion(HWND hwnd) {
    const Window* root = FindWnd(RootOf(hwnd));
    return root ? root->surfaceVersion : 0;
}

std::uint64_t NewSurfaceVersion(HWND hwnd) {
    Window* root = FindWnd(RootOf(hwnd));
    if (!root)
        return 0;
    const std::uint64_t before = root->surfaceVersion;
    RenewSurfaceVersion(*root);
    return before;
}

void PresentChangedSurfaces() {
    for (HWND h : WindowManager().topLevel) {
        Window* w = FindWnd(h);
        if (!w || w->changed.empty())
            continue;
        if ((w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE)) {
            std::vector<backend::Rect> rects;
            rects.reserve(w->changed.size());
            for (const RECT& r : w->changed)
                rects.push_back({r.left, r.top, r.right, r.bottom});
            backend::PresentScreenRects(w->screen, rects.data(), static_cast<int>(rects.size()));
        }
        w->changed.clear();
    }
}

} // namespace win32::detail

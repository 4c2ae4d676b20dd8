// Invalid areas and painting: InvalidateRect (children that overlap are invalidated too, as for a window
// without WS_CLIPCHILDREN), BeginPaint/EndPaint, GetDC/ReleaseDC, UpdateWindow.
#include <algorithm>
#include <set>

#include "gdi/Internal.h"
#include "windows/Internal.h"
#include "Rects.h"
#include "windows/WindowTable.h"

namespace win32::detail {
namespace {

// `area` is in the window's client coordinates.
void InvalidateArea(HWND hwnd, const RECT& area, bool erase) {
    Window* w = FindWnd(hwnd);
    if (!w)
        return;
    const RECT r = Intersect(area, RECT{0, 0, w->Width(), w->Height()});
    if (Empty(r))
        return;
    w->invalid = Union(w->invalid, r);
    w->erase = w->erase || erase;
    for (HWND c : w->children) {
        Window* cw = FindWnd(c);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        RECT part = Intersect(r, cw->rect);
        if (Empty(part))
            continue;
        part = {part.left - cw->rect.left, part.top - cw->rect.top, part.right - cw->rect.left,
                part.bottom - cw->rect.top};
        InvalidateArea(c, part, erase);
    }
}

bool NeedsPaint(const Window& w) {
    return !Empty(w.invalid);
}

HWND FindInTree(HWND hwnd, const MessageFilter& f) {
    Window* w = FindWnd(hwnd);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE))
        return nullptr;
    if (NeedsPaint(*w) && f.Takes(hwnd, WM_PAINT))
        return hwnd;
    for (HWND c : w->children)
        if (HWND found = FindInTree(c, f))
            return found;
    return nullptr;
}

std::set<HDC>& ScreenDCs() {
    static auto* dcs = new std::set<HDC>;
    return *dcs;
}

} // namespace

void InvalidateTree(HWND hwnd) {
    if (Window* w = FindWnd(hwnd))
        InvalidateArea(hwnd, RECT{0, 0, w->Width(), w->Height()}, true);
}

HWND FindWindowToPaint(const MessageFilter& f) {
    for (HWND h : WindowManager().topLevel)
        if (HWND found = FindInTree(h, f))
            return found;
    return nullptr;
}

} // namespace win32::detail

using namespace win32::detail;

// A null window invalidates every top-level window of the thread.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (!hWnd) {
        for (HWND h : WindowManager().topLevel)
            InvalidateRect(h, nullptr, bErase);
        return TRUE;
    }
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return FALSE;
    }
    InvalidateArea(hWnd, lpRect ? *lpRect : RECT{0, 0, w->Width(), w->Height()}, bErase != FALSE);
    return TRUE;
}

// Validates the window; drawing through the DC it gives is clipped to what was invalid (other DCs of the
// window, from GetDC, are not).
HDC WINAPI BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    Window* w = FindWnd(hWnd);
    if (!w || !lpPaint) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    *lpPaint = PAINTSTRUCT{};
    const RECT area = w->invalid;
    const bool erase = w->erase;
    w->invalid = {};
    w->erase = false;
    HDC dc = CreateWindowDC(hWnd, &area);
    lpPaint->hdc = dc;
    lpPaint->rcPaint = area;
    if (erase)
        lpPaint->fErase = SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* lpPaint) {
    if (lpPaint)
        DeleteWindowDC(lpPaint->hdc);
    return TRUE;
}

// GetDC(NULL) gives a DC that measures but draws nowhere: there is no screen DC here.
HDC WINAPI GetDC(HWND hWnd) {
    if (!hWnd) {
        HDC dc = CreateCompatibleDC(nullptr);
        ScreenDCs().insert(dc);
        return dc;
    }
    if (!FindWndOrSetError(hWnd)) {
        return nullptr;
    }
    return CreateWindowDC(hWnd);
}

// What a window DC drew reaches the screen here, as a window DC's drawing does on Windows.
int WINAPI ReleaseDC(HWND, HDC hDC) {
    if (WindowOfDC(hDC)) {
        const BOOL deleted = DeleteWindowDC(hDC);
        PresentChangedSurfaces();
        return deleted ? 1 : 0;
    }
    if (ScreenDCs().erase(hDC))
        return DeleteDC(hDC) ? 1 : 0;
    return 0;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    Window* w = FindWnd(hWnd);
    if (!w)
        return FALSE;
    if (ShownChain(*w) && NeedsPaint(*w))
        SendMessageW(hWnd, WM_PAINT, 0, 0);
    if ((w = FindWnd(hWnd)) != nullptr) {
        const std::vector<HWND> children = w->children;
        for (HWND c : children)
            UpdateWindow(c);
    }
    return TRUE;
}

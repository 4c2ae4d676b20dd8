// Window places and sizes, z-order, and mapping points between client areas and the screen.
// There is no non-client area: a window's rectangle is its client area.
#include <algorithm>

#include "backend/Screen.h"
#include "gdi/Internal.h"
#include "windows/Internal.h"

namespace win32::detail {

void Restack(HWND hwnd, HWND after) {
    std::vector<HWND>& list = SiblingsOf(*FindWnd(hwnd));
    std::erase(list, hwnd);
    auto at = std::find(list.begin(), list.end(), after);
    list.insert(after == HWND_TOP || at == list.end() ? list.begin() : at + 1, hwnd);
}

void NoteScreenMoved(HWND topLevel, int x, int y) {
    Window* w = FindWnd(topLevel);
    if (!w || (w->rect.left == x && w->rect.top == y))
        return;
    const int width = w->Width(), height = w->Height();
    w->rect = {x, y, x + width, y + height};
    WINDOWPOS pos{topLevel, nullptr, x, y, width, height, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE};
    SendMessageW(topLevel, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

} // namespace win32::detail

using namespace win32::detail;

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return FALSE;
    }
    const RECT old = w->rect;
    RECT r = old;
    if (!(uFlags & SWP_NOMOVE))
        r = {X, Y, static_cast<LONG>(std::int64_t{X} + (old.right - old.left)),
             static_cast<LONG>(std::int64_t{Y} + (old.bottom - old.top))};
    if (!(uFlags & SWP_NOSIZE)) {
        r.right = static_cast<LONG>(std::int64_t{r.left} + std::max(cx, 0));
        r.bottom = static_cast<LONG>(std::int64_t{r.top} + std::max(cy, 0));
    }
    const bool moved = r.left != old.left || r.top != old.top;
    const bool sized =
        (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    w->rect = r;
    const bool child = w->IsChildWindow();
    if (!child && moved)
        backend::MoveScreenWindow(w->screen, r.left, r.top);
    if (!child && sized) {
        backend::ResizeScreenWindow(w->screen, r.right - r.left, r.bottom - r.top);
        w->changed.clear();
        NewSurfaceVersion(hWnd); // the surface is made anew: nothing drawn on it before is there
    }
    if (!(uFlags & SWP_NOZORDER))
        Restack(hWnd, hWndInsertAfter);
    if ((moved || sized) && !(uFlags & SWP_NOREDRAW) && ShownChain(*w)) {
        if (child && moved)
            InvalidateRect(w->parent, &old, TRUE);
        if (child || sized)
            InvalidateTree(hWnd);
    }
    if (uFlags & SWP_SHOWWINDOW)
        SetShown(hWnd, true);
    else if (uFlags & SWP_HIDEWINDOW)
        SetShown(hWnd, false);
    if (!FindWnd(hWnd))
        return TRUE;
    WINDOWPOS pos{hWnd,
                  hWndInsertAfter,
                  r.left,
                  r.top,
                  r.right - r.left,
                  r.bottom - r.top,
                  uFlags | (moved ? 0u : UINT{SWP_NOMOVE}) | (sized ? 0u : UINT{SWP_NOSIZE})};
    SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!child && !(uFlags & SWP_NOACTIVATE) && (w = FindWnd(hWnd)) && (w->style & WS_VISIBLE))
        SetActiveWindow(hWnd);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Window* w = FindWnd(hWnd);
    if (!w || !lpRect) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const POINT o = ClientOriginOnScreen(*w);
    *lpRect = {o.x, o.y, o.x + w->Width(), o.y + w->Height()};
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* w = FindWnd(hWnd);
    if (!w || !lpRect) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *lpRect = {0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    Window* w = FindWnd(hWnd);
    if (!w || !lpPoint)
        return FALSE;
    const POINT o = ClientOriginOnScreen(*w);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

// A null window stands for the screen. Returns the offset: horizontal in the low word, vertical in the high.
int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    Window* from = hWndFrom ? FindWnd(hWndFrom) : nullptr;
    Window* to = hWndTo ? FindWnd(hWndTo) : nullptr;
    if ((hWndFrom && !from) || (hWndTo && !to)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const POINT a = from ? ClientOriginOnScreen(*from) : POINT{0, 0};
    const POINT b = to ? ClientOriginOnScreen(*to) : POINT{0, 0};
    const LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The caption and frame belong to the system's window manager: the window rectangle is the client area.
BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD, BOOL, DWORD) {
    return lpRect ? TRUE : FALSE;
}

// The window table and the tree walks the rest of the window manager shares.
#include "windows/WindowTable.h"

#include <algorithm>

namespace win32::detail {

UserState& WindowManager() {
    static UserState* state = new UserState; // lives for the process: windows may be used in static teardown
    return *state;
}

Window* FindWnd(HWND hwnd) {
    return WindowManager().windows.Find(HandleValue(hwnd));
}

Window* FindWndOrSetError(HWND hwnd) {
    Window* w = FindWnd(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

HWND RootOf(HWND hwnd) {
    Window* w = FindWnd(hwnd);
    while (w && w->IsChildWindow()) {
        Window* p = FindWnd(w->parent);
        if (!p)
            break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

std::vector<HWND>& SiblingsOf(const Window& w) {
    Window* p = w.IsChildWindow() ? FindWnd(w.parent) : nullptr;
    return p ? p->children : WindowManager().topLevel;
}

bool InTree(HWND root, HWND hwnd) {
    for (Window* w = FindWnd(hwnd); w; w = w->IsChildWindow() ? FindWnd(w->parent) : nullptr)
        if (w->handle == root)
            return true;
    return false;
}

bool ShownChain(const Window& w) {
    for (const Window* c = &w; c; c = c->IsChildWindow() ? FindWnd(c->parent) : nullptr)
        if (!(c->style & WS_VISIBLE))
            return false;
    return true;
}

POINT ClientOriginOnScreen(const Window& w) {
    POINT p{0, 0};
    for (const Window* c = &w; c; c = c->IsChildWindow() ? FindWnd(c->parent) : nullptr) {
        p.x += c->rect.left;
        p.y += c->rect.top;
    }
    return p;
}

HWND TopLevelOfScreen(std::uint32_t screen) {
    if (!screen)
        return nullptr;
    for (HWND h : WindowManager().topLevel)
        if (Window* w = FindWnd(h); w && w->screen == screen)
            return h;
    return nullptr;
}

LiveHandles CountLiveHandles() {
    LiveHandles counts;
    counts.windows = WindowManager().windows.LiveCount();
    CountGdiHandles(counts);
    CountFontHandles(counts);
    CountIconHandles(counts);
    return counts;
}

} // namespace win32::detail

// Keyboard focus, the active top-level window and mouse capture of the GUI thread.
#include "backend/Screen.h"
#include "windows/WindowTable.h"

namespace win32::detail {
namespace {

bool CanTakeActivation(const Window& w) {
    return !w.IsChildWindow() && !w.messageOnly && !w.destroying && (w.style & WS_VISIBLE) &&
           !(w.style & WS_DISABLED);
}

} // namespace

HWND Activate(HWND hwnd) {
    UserState& u = WindowManager();
    HWND old = u.active;
    if (old == hwnd) {
        if (Window* w = FindWnd(hwnd); w && (w->style & WS_VISIBLE))
            backend::FocusScreenWindow(w->screen);
        return old;
    }
    if (old && FindWnd(old)) {
        SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
        if (u.focus && InTree(old, u.focus)) {
            HWND lost = u.focus;
            u.focus = nullptr;
            SendMessageW(lost, WM_KILLFOCUS, 0, 0);
        }
    }
    Window* w = FindWnd(hwnd);
    u.active = w ? hwnd : nullptr;
    if (!w)
        return old;
    Restack(hwnd, HWND_TOP);
    if (w->style & WS_VISIBLE)
        backend::FocusScreenWindow(w->screen);
    const BOOL minimized = (w->style & WS_MINIMIZE) ? TRUE : FALSE;
    SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, minimized), reinterpret_cast<LPARAM>(old));
    return old;
}

void ActivateAnother(HWND gone) {
    Window* g = FindWnd(gone);
    HWND next = nullptr;
    if (Window* o = g ? FindWnd(g->owner) : nullptr; o && CanTakeActivation(*o))
        next = o->handle;
    for (HWND h : WindowManager().topLevel) {
        if (next)
            break;
        if (Window* w = FindWnd(h); w && h != gone && CanTakeActivation(*w))
            next = h;
    }
    Activate(next);
}

} // namespace win32::detail

using namespace win32::detail;

// Focusing a window in another top-level window activates that one first.
HWND WINAPI SetFocus(HWND hWnd) {
    UserState& u = WindowManager();
    if (hWnd) {
        Window* w = FindWndOrSetError(hWnd);
        if (!w) {
            return nullptr;
        }
        HWND root = RootOf(hWnd);
        if (root != u.active) {
            Activate(root);
            if (!FindWnd(hWnd) || u.active != root)
                return nullptr;
        }
    }
    HWND old = u.focus;
    if (old == hWnd)
        return old;
    if (old && FindWnd(old)) {
        u.focus = nullptr;
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    }
    if (hWnd && !FindWnd(hWnd))
        return old;
    u.focus = hWnd;
    if (hWnd)
        SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND WINAPI GetFocus() {
    return WindowManager().focus;
}

HWND WINAPI GetActiveWindow() {
    return WindowManager().active;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
    if (hWnd) {
        Window* w = FindWnd(hWnd);
        if (!w || w->messageOnly) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        hWnd = RootOf(hWnd);
    }
    return Activate(hWnd);
}

HWND WINAPI SetCapture(HWND hWnd) {
    UserState& u = WindowManager();
    HWND old = u.capture;
    if (!FindWnd(hWnd))
        return old;
    u.capture = hWnd;
    if (old && old != hWnd && FindWnd(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

BOOL WINAPI ReleaseCapture() {
    UserState& u = WindowManager();
    HWND old = u.capture;
    u.capture = nullptr;
    if (old && FindWnd(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture() {
    return WindowManager().capture;
}

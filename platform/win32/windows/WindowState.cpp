// Enabling, showing, minimising, and the window text.
#include "backend/Screen.h"
#include "windows/Internal.h"
#include "windows/WindowTable.h"

namespace win32::detail {

void SetShown(HWND hwnd, bool shown) {
    Window* w = FindWnd(hwnd);
    if (!w || ((w->style & WS_VISIBLE) != 0) == shown)
        return;
    if (shown) {
        w->style |= WS_VISIBLE;
        if (!w->IsChildWindow()) {
            backend::ShowScreenWindow(w->screen, true);
            MarkWholeSurfaceChanged(hwnd);
            if (WindowManager().active == hwnd)
                backend::FocusScreenWindow(w->screen);
        }
        InvalidateTree(hwnd);
        return;
    }
    w->style &= ~WS_VISIBLE;
    if (w->IsChildWindow()) {
        const RECT r = w->rect;
        InvalidateRect(w->parent, &r, TRUE); // what the child covered shows its parent again
    } else {
        backend::ShowScreenWindow(w->screen, false);
        w->changed.clear();
        if (WindowManager().active == hwnd)
            ActivateAnother(hwnd);
    }
}

} // namespace win32::detail

using namespace win32::detail;

namespace {

void Minimize(HWND hwnd) {
    Window* w = FindWnd(hwnd);
    if (!w || w->IsChildWindow() || (w->style & WS_MINIMIZE))
        return;
    w->style |= WS_MINIMIZE;
    backend::MinimizeScreenWindow(w->screen);
    HideOwnedWindows(hwnd);
}

void Restore(HWND hwnd) {
    Window* w = FindWnd(hwnd);
    if (!w || !(w->style & WS_MINIMIZE))
        return;
    w->style &= ~WS_MINIMIZE;
    backend::RestoreScreenWindow(w->screen);
    InvalidateTree(hwnd);
    ShowOwnedWindows(hwnd);
}

} // namespace

// Returns whether the window was disabled before.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return FALSE;
    }
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (wasDisabled == !bEnable)
        return wasDisabled;
    if (!bEnable) {
        SendMessageW(hWnd, WM_CANCELMODE, 0, 0); // its modes end, the mouse capture with them
        if (!(w = FindWnd(hWnd)))
            return wasDisabled;
    }
    if (bEnable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        UserState& u = WindowManager();
        if (u.focus == hWnd)
            SetFocus(nullptr);
        if (u.capture == hWnd)
            ReleaseCapture();
    }
    TellScreenOfOwnerEnabled(hWnd);
    if (FindWnd(hWnd))
        SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window* w = FindWnd(hWnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was visible before.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return FALSE;
    }
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool child = w->IsChildWindow();
    w->hiddenWithOwner = false; // shown or hidden by the program now, not with its owner
    if (w->messageOnly)
        return wasVisible;
    if (nCmdShow == SW_HIDE) {
        if (wasVisible) {
            SendMessageW(hWnd, WM_SHOWWINDOW, FALSE, 0);
            SetShown(hWnd, false);
        }
        return wasVisible;
    }
    if (!wasVisible) {
        SendMessageW(hWnd, WM_SHOWWINDOW, TRUE, 0);
        SetShown(hWnd, true);
    }
    if (child || !FindWnd(hWnd))
        return wasVisible;
    switch (nCmdShow) {
    case SW_MINIMIZE:
        Minimize(hWnd);
        if (WindowManager().active == hWnd)
            ActivateAnother(hWnd);
        break;
    case SW_SHOWMINIMIZED:
        Minimize(hWnd);
        SetActiveWindow(hWnd);
        break;
    case SW_SHOWNA:
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        Restore(hWnd);
        SetActiveWindow(hWnd);
        break;
    default:
        SetActiveWindow(hWnd);
        break;
    }
    return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    Window* w = FindWnd(hWnd);
    return w && ShownChain(*w) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hWnd) {
    Window* w = FindWnd(hWnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0)
        return 0;
    lpString[0] = 0;
    if (!FindWndOrSetError(hWnd)) {
        return 0;
    }
    return static_cast<int>(
        SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
    if (!FindWndOrSetError(hWnd)) {
        return 0;
    }
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

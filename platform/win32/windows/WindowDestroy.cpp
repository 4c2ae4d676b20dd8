// DestroyWindow: owned windows first; hide; let go of activation, focus and capture; WM_DESTROY from the
// window down; WM_NCDESTROY from the leaves up, each window leaving the table after its own.
#include <algorithm>

#include "backend/Screen.h"
#include "windows/Internal.h"

namespace win32::detail {
namespace {

struct Node {
    HWND hwnd;
    std::vector<Node> children;
};

// The window and its descendants as they are now, each marked as going.
Node Collect(HWND hwnd) {
    Node n{hwnd, {}};
    if (Window* w = FindWnd(hwnd)) {
        w->destroying = true;
        for (HWND c : w->children)
            n.children.push_back(Collect(c));
    }
    return n;
}

void SendDestroy(const Node& n) {
    if (FindWnd(n.hwnd))
        SendMessageW(n.hwnd, WM_DESTROY, 0, 0);
    for (const Node& c : n.children)
        SendDestroy(c);
}

void SendNcDestroy(const Node& n) {
    for (const Node& c : n.children)
        SendNcDestroy(c);
    if (FindWnd(n.hwnd))
        FinishDestroy(n.hwnd);
}

} // namespace

void FinishDestroy(HWND hwnd) {
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    UserState& u = WindowManager();
    Window* w = FindWnd(hwnd);
    if (!w)
        return;
    std::erase(SiblingsOf(*w), hwnd);
    // Children still listed (created during WM_DESTROY) would be orphans: they go too.
    const std::vector<HWND> late = w->children;
    for (HWND c : late)
        if (FindWnd(c))
            FinishDestroy(c);
    w = FindWnd(hwnd);
    if (!w)
        return;
    if (u.focus == hwnd)
        u.focus = nullptr;
    if (u.active == hwnd)
        u.active = nullptr;
    if (u.capture == hwnd)
        u.capture = nullptr;
    DropMessagesOf(hwnd);
    backend::DestroyScreenWindow(w->screen);
    u.windows.Remove(HandleValue(hwnd)); // the struct, its timers and extra bytes go here
}

} // namespace win32::detail

using namespace win32::detail;

BOOL WINAPI DestroyWindow(HWND hWnd) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return FALSE;
    }
    if (w->destroying)
        return FALSE;
    w->destroying = true;
    UserState& u = WindowManager();

    if (!w->IsChildWindow()) {
        std::vector<HWND> owned;
        for (HWND h : u.topLevel)
            if (Window* o = FindWnd(h); o && o->owner == hWnd)
                owned.push_back(h);
        for (HWND h : owned)
            if (FindWnd(h))
                DestroyWindow(h);
    }
    if (!FindWnd(hWnd))
        return TRUE;

    if (FindWnd(hWnd)->style & WS_VISIBLE)
        SetShown(hWnd, false);
    if (u.capture && InTree(hWnd, u.capture))
        ReleaseCapture();
    if (u.active == hWnd)
        ActivateAnother(hWnd);
    if (u.focus && InTree(hWnd, u.focus))
        u.focus = nullptr;

    const Node tree = Collect(hWnd);
    SendDestroy(tree);
    SendNcDestroy(tree);
    return TRUE;
}

// Parent, owner, child and sibling navigation.
#include <algorithm>

#include "windows/WindowTable.h"

using namespace win32::detail;

BOOL WINAPI IsWindow(HWND hWnd) {
    return FindWnd(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    Window* w = FindWnd(hWnd);
    return w && w->IsChildWindow() && hWndParent && InTree(hWndParent, w->parent) ? TRUE : FALSE;
}

// A child's parent; for a popup window, its owner, as Windows answers.
HWND WINAPI GetParent(HWND hWnd) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return nullptr;
    }
    if (w->IsChildWindow())
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// There is no desktop window here: the parent of a top-level window is null.
HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
    Window* w = FindWnd(hwnd);
    if (!w)
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        return w->IsChildWindow() ? w->parent : nullptr;
    case GA_ROOT:
        return RootOf(hwnd);
    default:
        return nullptr;
    }
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return nullptr;
    }
    if (uCmd == GW_OWNER)
        return w->IsChildWindow() ? nullptr : w->owner;
    if (uCmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    const std::vector<HWND>& siblings = SiblingsOf(*w);
    auto it = std::find(siblings.begin(), siblings.end(), hWnd);
    if (it == siblings.end())
        return nullptr;
    switch (uCmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* w = FindWndOrSetError(hDlg);
    if (!w) {
        return nullptr;
    }
    for (HWND c : w->children)
        if (Window* cw = FindWnd(c); cw && static_cast<int>(cw->id) == nIDDlgItem)
            return c;
    constexpr DWORD kErrorControlIdNotFound = 1421;
    SetLastError(kErrorControlIdNotFound);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
    Window* w = FindWnd(hWnd);
    return w && w->IsChildWindow() ? static_cast<int>(w->id) : 0;
}

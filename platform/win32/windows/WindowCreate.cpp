// CreateWindowExW: the window's struct, its place in the tree, its screen window, WM_NCCREATE/WM_CREATE.
#include <algorithm>

#include "backend/Screen.h"
#include "windows/Internal.h"

using namespace win32::detail;

namespace {

constexpr DWORD kErrorTopLevelWithChildStyle = 1406;
constexpr int kDefaultWidth = 640, kDefaultHeight = 480;

RECT InitialRect(bool child, int x, int y, int width, int height) {
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : kDefaultWidth;
        height = child ? 0 : kDefaultHeight;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    return RECT{x, y, static_cast<LONG>(std::int64_t{x} + width),
                static_cast<LONG>(std::int64_t{y} + height)};
}

} // namespace

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
    auto cls = FindClass(lpClassName);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    const bool messageOnly = hWndParent == HWND_MESSAGE;
    if (child && (messageOnly || !hWndParent)) {
        SetLastError(kErrorTopLevelWithChildStyle);
        return nullptr;
    }
    if (hWndParent && !messageOnly && !FindWndOrSetError(hWndParent)) {
        return nullptr;
    }

    auto w = std::make_unique<Window>();
    w->cls = cls;
    w->proc = cls->proc;
    w->style = dwStyle & ~WS_VISIBLE; // shown after WM_CREATE, as on Windows
    w->exStyle = dwExStyle;
    w->instance = hInstance;
    w->messageOnly = messageOnly;
    w->rect = InitialRect(child, X, Y, nWidth, nHeight);
    if (lpWindowName && !IS_INTRESOURCE(lpWindowName))
        w->text = lpWindowName;
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    if (child) {
        w->parent = hWndParent;
        w->id = reinterpret_cast<LONG_PTR>(hMenu);
    } else if (hWndParent && !messageOnly) {
        w->owner = RootOf(hWndParent); // the owner of a top-level window is always top-level
    }
    if (!child && !messageOnly) {
        // The minimise and maximise boxes come with the system menu, as on Windows.
        backend::ScreenFrame frame;
        frame.caption = (dwStyle & WS_CAPTION) == WS_CAPTION;
        frame.minimizeBox = (dwStyle & WS_SYSMENU) && (dwStyle & WS_MINIMIZEBOX);
        frame.maximizeBox = (dwStyle & WS_SYSMENU) && (dwStyle & WS_MAXIMIZEBOX);
        w->screen = backend::CreateScreenWindow(
            w->text, backend::Rect{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom}, frame);
        if (!w->screen) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }

    UserState& u = WindowManager();
    HWND hwnd = MakeHandle<HWND>(u.windows.Add(std::move(w)));
    Window* made = FindWnd(hwnd);
    made->handle = hwnd;
    TellScreenOfOwner(*made);
    if (child)
        FindWnd(hWndParent)->children.push_back(hwnd); // new children go to the bottom: creation order
    else
        u.topLevel.insert(u.topLevel.begin(), hwnd);

    CREATESTRUCTW cs{
        lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
        lpWindowName, lpClassName, dwExStyle};
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        FinishDestroy(hwnd);
        return nullptr;
    }
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* now = FindWnd(hwnd);
    if (!now)
        return nullptr;
    SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(now->Width(), now->Height()));
    if ((now = FindWnd(hwnd)) != nullptr)
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(now->rect.left, now->rect.top));
    if ((dwStyle & WS_VISIBLE) && FindWnd(hwnd))
        ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
    return FindWnd(hwnd) ? hwnd : nullptr;
}

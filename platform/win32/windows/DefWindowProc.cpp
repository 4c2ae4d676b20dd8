// DefWindowProcW: closing, system commands, text, background, painting, icons, activation, cancel mode.
#include <algorithm>

#include "backend/Screen.h"
#include "wingdi.h"
#include "module/Internal.h"
#include "windows/WindowTable.h"

using namespace win32::detail;

namespace {

constexpr WPARAM kIconSmall2 = 2;

// A class brush may name a system colour as COLOR_xxx + 1.
HBRUSH ClassBrush(const Window& w) {
    HBRUSH b = w.cls->background;
    const auto v = reinterpret_cast<std::uintptr_t>(b);
    if (v && v <= 31)
        return GetSysColorBrush(static_cast<int>(v) - 1);
    return b;
}

// The screen window shows the big icon, or the small one when there is no big one.
void ShowIcon(const Window& w) {
    HICON icon = w.bigIcon ? w.bigIcon : w.smallIcon;
    IconImage image;
    if (w.screen && icon && GetIconImage(icon, image) &&
        image.argb.size() == static_cast<std::size_t>(image.width) * image.height)
        backend::SetScreenIcon(w.screen, image.width, image.height, image.argb.data());
}

LRESULT OnSysCommand(HWND hwnd, WPARAM command) {
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWnd(hWnd);
    if (!w)
        return 0;
    switch (Msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        return OnSysCommand(hWnd, wParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN))
            SendMessageW(RootOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        w->text = text ? text : L"";
        if (w->screen)
            backend::SetScreenTitle(w->screen, w->text);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::copy_n(w->text.begin(), n, buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBrush(*w);
        if (!brush)
            return 0;
        RECT rc{0, 0, w->Width(), w->Height()};
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush); // clipped to the paint area by BeginPaint
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hWnd, &ps))
            EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_SETICON: {
        HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        ShowIcon(*w);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        if (wParam == ICON_BIG)
            return reinterpret_cast<LRESULT>(w->bigIcon);
        if (wParam == kIconSmall2)
            return reinterpret_cast<LRESULT>(w->smallIcon ? w->smallIcon : w->bigIcon);
        return reinterpret_cast<LRESULT>(w->smallIcon);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE))
            SetFocus(hWnd);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        if (!(pos->flags & SWP_NOMOVE))
            SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
        if (!(pos->flags & SWP_NOSIZE) && (w = FindWnd(hWnd)) != nullptr)
            SendMessageW(hWnd, WM_SIZE, (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED,
                         MAKELPARAM(w->Width(), w->Height()));
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_CANCELMODE:
        ReleaseCapture();
        return 0;
    default:
        return 0;
    }
}

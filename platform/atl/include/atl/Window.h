// CWindow: a window handle with the USER calls as members.
// Offers: operator HWND, IsWindow, DestroyWindow, ShowWindow, GetStyle, CenterWindow.
// Leaves out: Attach/Detach and the rest of CWindow's wrappers of USER calls (the program makes those
// calls on the handle itself).
#pragma once

#include <windows.h>

class CWindow {
public:
    HWND m_hWnd;

    CWindow(HWND hWnd = nullptr) noexcept : m_hWnd(hWnd) {}
    operator HWND() const noexcept { return m_hWnd; }

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL DestroyWindow() {
        if (!::DestroyWindow(m_hWnd))
            return FALSE;
        m_hWnd = nullptr;
        return TRUE;
    }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }

    // With no window given, a top-level window is centred over its owner when the owner is visible
    // and not minimised, otherwise over the work area of its monitor; a child window over its parent's
    // client area. Then it is moved to lie inside that work area (or client area). Only the position
    // changes.
    BOOL CenterWindow(HWND hWndCenter = nullptr);
};

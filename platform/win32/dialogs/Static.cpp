// The "Static" control: text (SS_LEFT, SS_CENTER, SS_RIGHT; SS_NOPREFIX), wrapped to its width, on the
// background its parent gives through WM_CTLCOLORSTATIC (the dialog face). Takes no focus.
#include <string>

#include "dialogs/Internal.h"
#include "wingdi_text.h"

namespace win32::detail {
namespace {

HFONT FontOf(HWND hwnd) {
    return reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, 0));
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
    FillRect(hdc, &rc, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);

    const std::wstring text = WindowText(hwnd);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    UINT format = DT_WORDBREAK;
    if ((style & 0x1F) == SS_CENTER)
        format |= DT_CENTER;
    else if ((style & 0x1F) == SS_RIGHT)
        format |= DT_RIGHT;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    HFONT font = FontOf(hwnd);
    HGDIOBJ old = SelectObject(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    DrawTextW(hdc, text.c_str(), -1, &rc, format);
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
        SetWindowLongPtrW(hwnd, 0, static_cast<LONG_PTR>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FontOf(hwnd));
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return msg == WM_SETTEXT ? result : 0;
    }
    case WM_ERASEBKGND:
        return TRUE; // painting fills the background
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterStaticClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StaticProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = L"Static";
    RegisterClassExW(&wc);
}

} // namespace win32::detail

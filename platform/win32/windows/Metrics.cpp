// System metrics and colours: the screen from the first display, the icon sizes, and the light-grey
// face colours of the Windows default look.
#include "gdi/Internal.h"
#include "windows/Internal.h"
#include "wingdi.h"

namespace {

COLORREF SysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_3DDKSHADOW:
        return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    default:
        return RGB(0, 0, 0);
    }
}

bool PrimaryDisplay(RECT& bounds, RECT& usable) {
    return win32::detail::DisplayBounds(0, bounds, usable);
}

} // namespace

int WINAPI GetSystemMetrics(int nIndex) {
    RECT bounds{}, usable{};
    switch (nIndex) {
    case SM_CXSCREEN:
        return PrimaryDisplay(bounds, usable) ? bounds.right - bounds.left : 0;
    case SM_CYSCREEN:
        return PrimaryDisplay(bounds, usable) ? bounds.bottom - bounds.top : 0;
    case SM_CXFULLSCREEN: // a maximised window's client area: the work area, there being no caption
        return PrimaryDisplay(bounds, usable) ? usable.right - usable.left : 0;
    case SM_CYFULLSCREEN:
        return PrimaryDisplay(bounds, usable) ? usable.bottom - usable.top : 0;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    default:
        return 0;
    }
}

DWORD WINAPI GetSysColor(int nIndex) {
    return SysColor(nIndex);
}

// One brush per colour for the life of the process. The system owns it: deleting it does no harm.
HBRUSH WINAPI GetSysColorBrush(int nIndex) {
    static HBRUSH brushes[32]{};
    if (nIndex < 0 || nIndex >= 32)
        return nullptr;
    if (!brushes[nIndex])
        brushes[nIndex] = win32::detail::CreateSystemBrush(SysColor(nIndex));
    return brushes[nIndex];
}

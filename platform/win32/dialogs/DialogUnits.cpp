// Dialog base units and the conversion of dialog units to pixels.
#include "dialogs/Internal.h"
#include "gdi/Internal.h"
#include "wingdi_text.h"

namespace win32::detail {

BaseUnits BaseUnitsOf(HFONT font) {
    static const WCHAR kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    BaseUnits units{4, 8}; // one DLU per pixel if no font can be measured
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return units;
    SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    TEXTMETRICW tm{};
    if (GetTextExtentPoint32W(dc, kAlphabet, 52, &extent) && GetTextMetricsW(dc, &tm) && tm.tmHeight > 0) {
        units.cx = (extent.cx / 26 + 1) / 2;
        units.cy = tm.tmHeight;
    }
    DeleteDC(dc);
    return units;
}

RECT DialogUnitsToPixels(const BaseUnits& units, const RECT& rc) {
    return RECT{units.X(rc.left), units.Y(rc.top), units.X(rc.right), units.Y(rc.bottom)};
}

} // namespace win32::detail

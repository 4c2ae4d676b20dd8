// Push-button painting: the classic raised 3-D look, and the themed look (flat light face, rounded
// 1-px border, hover and pressed tints, accent border on the default button).
#include "dialogs/Internal.h"
#include "winuser.h"
#include "gdi/Internal.h"
#include "wingdi_text.h"

namespace win32::detail {
namespace {

RECT Inset(RECT r, int d) {
    return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

void Label(HDC hdc, RECT rc, HFONT font, const WCHAR* text, COLORREF colour) {
    HGDIOBJ old = SelectObject(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    DrawTextW(hdc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(hdc, old);
}

void PaintClassic(HDC hdc, const RECT& client, const ButtonLook& look, HFONT font, const WCHAR* text) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_3DLIGHT),
                   highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                   dark = GetSysColor(COLOR_3DDKSHADOW);
    RECT r = client;
    FillSolid(hdc, r, face);
    if (look.isDefault) { // the default button wears a black frame around its edge
        FrameTwoTone(hdc, r, dark, dark);
        r = Inset(r, 1);
    }
    int shift = 0;
    if (look.pushed && look.isDefault) {
        FrameTwoTone(hdc, r, shadow, shadow); // flat while held
        shift = 1;
    } else if (look.pushed) {
        FrameTwoTone(hdc, r, dark, highlight);
        FrameTwoTone(hdc, Inset(r, 1), shadow, light);
        shift = 1;
    } else {
        FrameTwoTone(hdc, r, highlight, dark);
        FrameTwoTone(hdc, Inset(r, 1), light, shadow);
    }
    RECT textRect = Inset(client, 2);
    OffsetRect(&textRect, shift, shift);
    if (look.enabled) {
        Label(hdc, textRect, font, text, GetSysColor(COLOR_BTNTEXT));
    } else { // etched: a highlight copy under the grey text
        RECT etch = textRect;
        OffsetRect(&etch, 1, 1);
        Label(hdc, etch, font, text, highlight);
        Label(hdc, textRect, font, text, shadow);
    }
    if (look.focused) {
        RECT cue = Inset(client, look.isDefault ? 4 : 3);
        DrawFocusRect(hdc, &cue);
    }
}

void PaintThemed(HDC hdc, const RECT& client, const ButtonLook& look, HFONT font, const WCHAR* text) {
    const COLORREF accent = RGB(0x00, 0x78, 0xD7);
    COLORREF fill = RGB(0xE1, 0xE1, 0xE1), border = RGB(0xAD, 0xAD, 0xAD), ink = RGB(0, 0, 0);
    if (!look.enabled) {
        fill = RGB(0xCC, 0xCC, 0xCC);
        border = RGB(0xBF, 0xBF, 0xBF);
        ink = RGB(0x83, 0x83, 0x83);
    } else if (look.pushed) {
        fill = RGB(0xCC, 0xE4, 0xF7);
        border = RGB(0x00, 0x54, 0x99);
    } else if (look.hot) {
        fill = RGB(0xE5, 0xF1, 0xFB);
        border = accent;
    } else if (look.isDefault) {
        border = accent;
    }
    FillSolid(hdc, client, GetSysColor(COLOR_BTNFACE)); // the corners show the dialog behind
    FillRoundedRect(hdc, client, 3, fill, border);
    if (look.enabled && look.isDefault && !look.pushed)
        FillRoundedRect(hdc, Inset(client, 1), 2, fill, accent); // a second accent ring inside
    Label(hdc, Inset(client, 2), font, text, ink);
    if (look.focused) {
        RECT cue = Inset(client, 3);
        DrawFocusRect(hdc, &cue);
    }
}

} // namespace

void PaintButton(HDC hdc, const RECT& rc, const ButtonLook& look, HFONT font, const WCHAR* text) {
    if (look.themed)
        PaintThemed(hdc, rc, look, font, text);
    else
        PaintClassic(hdc, rc, look, font, text);
}

} // namespace win32::detail

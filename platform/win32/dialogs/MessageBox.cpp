// MessageBoxW: a modal dialog composed in memory as a classic template, sized to its text, centred
// over its owner. The text sits in a Static control (id 0xFFFF), the buttons below it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/Accessibility.h"
#include "dialogs/Internal.h"
#include "wingdi_text.h"

namespace win32::detail {
namespace {

const short kMargin = 7;   // DLUs around the text and the buttons
const short kButtonW = 50; // DLUs, as in a template
const short kButtonH = 14;
const short kButtonGap = 4;
const WORD kTextId = 0xFFFF;

struct BoxButton {
    int id;
    const WCHAR* label;
};

std::vector<BoxButton> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO:
        return {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
    default:
        return {{IDOK, L"OK"}};
    }
}

class TemplateWriter {
public:
    void Word(WORD w) { Put(&w, 2); }
    void DWord(DWORD d) { Put(&d, 4); }
    void Text(const std::wstring& s) { // UTF-16 with its terminator
        for (wchar_t c : s) {
            const auto v = static_cast<std::uint32_t>(c);
            if (v >= 0x10000 && v <= 0x10FFFF) {
                Word(static_cast<WORD>(0xD800 + ((v - 0x10000) >> 10)));
                Word(static_cast<WORD>(0xDC00 + ((v - 0x10000) & 0x3FF)));
            } else {
                Word(static_cast<WORD>(v > 0xFFFF ? 0xFFFD : v));
            }
        }
        Word(0);
    }
    void Align() {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classOrdinal,
              const std::wstring& title) {
        Align();
        DWord(style | WS_CHILD | WS_VISIBLE);
        DWord(0);
        for (short v : {x, y, cx, cy})
            Word(static_cast<WORD>(v));
        Word(id);
        Word(0xFFFF);
        Word(classOrdinal);
        Text(title);
        Word(0);
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    void Put(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    std::vector<std::uint8_t> m_bytes;
};

short PixelsToDlus(int pixels, int base, int per) {
    return static_cast<short>(std::min(0x7FFF, (pixels * per + base - 1) / base)); // rounded up
}

// The text's size in pixels when wrapped to at most 5/8 of the work area's width.
SIZE MeasureText(HFONT font, const std::wstring& text) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), &mi);
    const LONG workWidth = mi.rcWork.right - mi.rcWork.left;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rc{0, 0, std::max<LONG>(workWidth * 5 / 8, 200), 0};
    DrawTextW(dc, text.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

std::vector<std::uint8_t> ComposeTemplate(const std::wstring& text, const std::wstring& caption, UINT type) {
    HFONT font = CreateFontW(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"MS Shell Dlg");
    const BaseUnits units = BaseUnitsOf(font);
    const SIZE px = MeasureText(font, text);
    DeleteObject(font);

    const std::vector<BoxButton> buttons = ButtonsFor(type);
    const short textW = PixelsToDlus(px.cx, units.cx, 4), textH = PixelsToDlus(px.cy, units.cy, 8);
    const short rowW = static_cast<short>(buttons.size() * kButtonW + (buttons.size() - 1) * kButtonGap);
    const short width = static_cast<short>(std::max(textW, rowW) + 2 * kMargin);
    const short height = static_cast<short>(kMargin + textH + kMargin + kButtonH + kMargin);

    TemplateWriter w;
    w.DWord(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    w.DWord(0);
    w.Word(static_cast<WORD>(1 + buttons.size()));
    for (short v : {short(0), short(0), width, height})
        w.Word(static_cast<WORD>(v));
    w.Word(0); // no menu
    w.Word(0); // the dialog class
    w.Text(caption);
    w.Word(8);
    w.Text(L"MS Shell Dlg");
    w.Item(SS_LEFT | SS_NOPREFIX, kMargin, kMargin, textW, textH, kTextId, 0x0082, text);
    short x = static_cast<short>((width - rowW) / 2);
    const short y = static_cast<short>(kMargin + textH + kMargin);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP | BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        w.Item(style, x, y, kButtonW, kButtonH, static_cast<WORD>(buttons[i].id), 0x0080, buttons[i].label);
        x = static_cast<short>(x + kButtonW + kButtonGap);
    }
    return w.Bytes();
}

// Centred over the owner when there is one, else on the work area; kept inside the work area.
void Place(HWND hDlg) {
    RECT rc, over;
    GetWindowRect(hDlg, &rc);
    HWND owner = GetWindow(hDlg, GW_OWNER);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : hDlg, MONITOR_DEFAULTTONEAREST), &mi);
    if (!owner || !GetWindowRect(owner, &over))
        over = mi.rcWork;
    const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
    LONG x = (over.left + over.right - w) / 2, y = (over.top + over.bottom - h) / 2;
    x = std::max(std::min(x, mi.rcWork.right - w), mi.rcWork.left);
    y = std::max(std::min(y, mi.rcWork.bottom - h), mi.rcWork.top);
    SetWindowPos(hDlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK MessageBoxProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        ExposeAsAlert(hDlg, GetDlgItem(hDlg, kTextId));
        Place(hDlg);
        return TRUE;
    case WM_COMMAND: {
        const UINT type = static_cast<UINT>(GetWindowLongPtrW(hDlg, DWLP_USER)) & MB_TYPEMASK;
        const int id = LOWORD(wParam);
        bool ours = false;
        for (const BoxButton& b : ButtonsFor(type))
            ours |= b.id == id;
        if (ours)
            EndDialog(hDlg, id);
        else if (id == IDCANCEL && type == MB_OK)
            EndDialog(hDlg, IDOK); // Esc and the close box answer a lone OK button with OK
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace
} // namespace win32::detail

using namespace win32::detail;

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    const std::wstring text = lpText ? lpText : L"";
    const std::wstring caption = lpCaption ? lpCaption : L"Error";
    const std::vector<std::uint8_t> bytes = ComposeTemplate(text, caption, uType);
    HINSTANCE instance = nullptr;
    const INT_PTR result = RunModalDialog(instance, bytes.data(), bytes.size(), hWnd, MessageBoxProc,
                                          static_cast<LPARAM>(uType));
    return result < 0 ? 0 : static_cast<int>(result);
}

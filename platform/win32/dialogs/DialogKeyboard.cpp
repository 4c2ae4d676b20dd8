// The dialog keyboard: Tab and the arrows move the focus, Enter presses the default button, Esc is
// Cancel. Everything else for the dialog's windows is translated and dispatched here.
#include <vector>

#include "dialogs/Internal.h"

namespace win32::detail {
namespace {

std::vector<HWND> Controls(HWND hDlg) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

bool Style(HWND hwnd, DWORD bits) {
    return (static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & bits) != 0;
}

// The next (or previous) control after `from` in `controls` that passes `accept`, wrapping around;
// `from` itself when no other one does, null when none at all.
template <typename Accept>
HWND Step(const std::vector<HWND>& controls, HWND from, bool previous, Accept accept) {
    const int n = static_cast<int>(controls.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (controls[i] == from)
            start = i;
    if (start < 0) {
        for (int k = 0; k < n; ++k) {
            HWND c = controls[previous ? n - 1 - k : k];
            if (accept(c))
                return c;
        }
        return nullptr;
    }
    for (int k = 1; k <= n; ++k) {
        HWND c = controls[((start + (previous ? -k : k)) % n + n) % n];
        if (accept(c))
            return c;
    }
    return nullptr;
}

// Arrow keys move within the group of `from`: from its WS_GROUP control up to the next one.
HWND NextInGroup(HWND hDlg, HWND from, bool previous) {
    const std::vector<HWND> all = Controls(hDlg);
    std::size_t index = 0;
    while (index < all.size() && all[index] != from)
        ++index;
    if (index == all.size())
        return nullptr;
    std::size_t first = index;
    while (first > 0 && !Style(all[first], WS_GROUP))
        --first;
    std::size_t last = index + 1;
    while (last < all.size() && !Style(all[last], WS_GROUP))
        ++last;
    const std::vector<HWND> group(all.begin() + static_cast<std::ptrdiff_t>(first),
                                  all.begin() + static_cast<std::ptrdiff_t>(last));
    return Step(group, from, previous, [](HWND c) {
        return IsUsableControl(c) && !(SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_STATIC);
    });
}

void Command(HWND hDlg, int id) {
    HWND control = GetDlgItem(hDlg, id);
    if (control && !IsWindowEnabled(control))
        return; // a disabled button cannot be pressed from the keyboard either
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button if it has the default look, else the dialog's default id (IDOK when
// it has none).
void PressDefault(HWND hDlg, HWND focus, LRESULT code) {
    if (IsChild(hDlg, focus) && (code & DLGC_DEFPUSHBUTTON)) {
        Command(hDlg, GetDlgCtrlID(focus));
        return;
    }
    const LRESULT def = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
    Command(hDlg, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

bool HandleKey(HWND hDlg, const MSG& msg) {
    HWND focus = GetFocus();
    const LRESULT code =
        msg.hwnd ? SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) : 0;
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg.wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        HWND next = GetNextDlgTabItem(hDlg, IsChild(hDlg, focus) ? focus : nullptr,
                                      GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE);
        if (next)
            SetDialogFocus(hDlg, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        const bool previous = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
        HWND next = IsChild(hDlg, focus) ? NextInGroup(hDlg, focus, previous)
                                         : GetNextDlgTabItem(hDlg, nullptr, previous ? TRUE : FALSE);
        if (next && next != focus)
            SetDialogFocus(hDlg, next);
        return true;
    }
    case VK_RETURN:
        PressDefault(hDlg, focus, code);
        return true;
    case VK_ESCAPE:
        Command(hDlg, IDCANCEL);
        return true;
    default:
        return false;
    }
}

} // namespace
} // namespace win32::detail

using namespace win32::detail;

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg))
        return nullptr;
    return Step(Controls(hDlg), hCtl, bPrevious != FALSE,
                [](HWND c) { return Style(c, WS_TABSTOP) && IsUsableControl(c); });
}

BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    if (!lpMsg || !IsWindow(hDlg) || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)))
        return FALSE;
    const MSG& msg = *lpMsg;
    if (msg.message == WM_MOUSEMOVE)
        TrackButtonHover(msg.hwnd);
    if (msg.message == WM_KEYDOWN && HandleKey(hDlg, msg))
        return TRUE;
    // The characters of the keys handled above would only beep in a control that does not want them.
    if (msg.message == WM_CHAR && (msg.wParam == L'\t' || msg.wParam == L'\r' || msg.wParam == 0x1B)) {
        const LRESULT code =
            SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
        if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTCHARS)))
            return TRUE;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (DialogState* state = DialogStateOf(hDlg))
        SaveFocus(hDlg, *state);
    return TRUE;
}

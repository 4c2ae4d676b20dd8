// The "Button" control (push buttons): pressed with the mouse (captured while held) or Space, clicked
// on release inside, BN_CLICKED to the parent; the default-button look follows the dialog's focus.
#include <string>

#include "dialogs/Accessibility.h"
#include "dialogs/Internal.h"
#include "windowsx.h"

namespace win32::detail {
namespace {

struct ButtonState {
    HFONT font = nullptr;
    bool tracking = false;  // the left button went down on us and the mouse is captured
    bool inside = false;    // while tracking: the pointer is over us
    bool spaceDown = false; // Space went down while we had the focus
    bool stateSet = false;  // BM_SETSTATE
    bool focused = false;
    bool hot = false;
    bool Pushed() const { return (tracking && inside) || spaceDown || stateSet; }
};

HWND g_hot = nullptr; // the button that shows the hover look

ButtonState* StateOf(HWND hwnd) {
    return reinterpret_cast<ButtonState*>(GetWindowLongPtrW(hwnd, 0));
}

DWORD Style(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

bool IsDefaultStyle(HWND hwnd) {
    return (Style(hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// Every change of the look goes through here, and the accessible states are the look's.
void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    NoteControlChanged(hwnd);
}

void Click(HWND hwnd) {
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
}

bool PointInside(HWND hwnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

void CancelPress(HWND hwnd, ButtonState& s) {
    const bool wasTracking = s.tracking;
    s.tracking = false;
    s.spaceDown = false;
    if (wasTracking && GetCapture() == hwnd)
        ReleaseCapture();
}

void SetHot(HWND hwnd, ButtonState& s, bool hot) {
    if (s.hot == hot)
        return;
    s.hot = hot;
    if (hot) {
        TrackButtonHover(hwnd);
        g_hot = hwnd;
    } else if (g_hot == hwnd) {
        g_hot = nullptr;
    }
    Redraw(hwnd);
}

// Erasing and reading the text are messages to the button, which may destroy it: its state is looked
// up after them.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    const std::wstring text = WindowText(hwnd);
    if (const ButtonState* s = StateOf(hwnd)) {
        ButtonLook look;
        look.pushed = s->Pushed();
        look.focused = s->focused;
        look.hot = s->tracking ? s->inside : s->hot; // dragged off while held: no highlight
        look.isDefault = IsDefaultStyle(hwnd);
        look.enabled = IsWindowEnabled(hwnd) != FALSE;
        look.themed = VisualStylesEnabled();
        PaintButton(hdc, rc, look, s->font, text.c_str());
    }
    EndPaint(hwnd, &ps);
}

// The focus moved within a dialog: the default-button look goes with it.
void FocusMoved(HWND hwnd, HWND newFocus) {
    HWND parent = GetParent(hwnd);
    if (DialogStateOf(parent) && newFocus && IsChild(parent, newFocus))
        UpdateDefaultButtonLook(parent, newFocus);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new ButtonState));
    ButtonState* s = StateOf(hwnd);
    if (!s)
        return DefWindowProcW(hwnd, msg, wParam, lParam);

    switch (msg) {
    case WM_NCDESTROY:
        if (g_hot == hwnd)
            g_hot = nullptr;
        SetWindowLongPtrW(hwnd, 0, 0);
        delete s;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (IsDefaultStyle(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            Redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
        Redraw(hwnd);
        return result;
    }
    case WM_ENABLE:
        if (!wParam)
            CancelPress(hwnd, *s);
        Redraw(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // painting covers the whole button
    case WM_PAINT:
        Paint(hwnd);
        return 0;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Taking the focus and the capture tells the windows that lose them, and us: any of them may
        // destroy us.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (!StateOf(hwnd))
            return 0;
        SetCapture(hwnd);
        if (!(s = StateOf(hwnd)))
            return 0;
        s->tracking = true;
        s->inside = true;
        Redraw(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking) {
            const bool inside = PointInside(hwnd, lParam);
            if (inside != s->inside) {
                s->inside = inside;
                Redraw(hwnd);
            }
        } else {
            SetHot(hwnd, *s, true);
        }
        return 0;
    case WM_MOUSELEAVE:
        SetHot(hwnd, *s, false);
        return 0;
    case WM_LBUTTONUP: {
        if (!s->tracking)
            return 0;
        const bool inside = PointInside(hwnd, lParam);
        s->tracking = false;
        if (GetCapture() == hwnd)
            ReleaseCapture(); // WM_CAPTURECHANGED may destroy us
        if (!(s = StateOf(hwnd)))
            return 0;
        SetHot(hwnd, *s, inside);
        Redraw(hwnd);
        if (inside)
            Click(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (s->tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            s->tracking = false;
            Redraw(hwnd);
        }
        return 0;

    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !s->spaceDown && !s->tracking) {
            s->spaceDown = true;
            Redraw(hwnd);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            Redraw(hwnd);
            Click(hwnd);
        }
        return 0;

    case WM_SETFOCUS:
        s->focused = true;
        Redraw(hwnd);
        FocusMoved(hwnd, hwnd);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        CancelPress(hwnd, *s);
        Redraw(hwnd);
        FocusMoved(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;

    case BM_CLICK:
        if (IsWindowEnabled(hwnd))
            Click(hwnd);
        return 0;
    case BM_GETSTATE:
        return (s->Pushed() ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (s->stateSet != (wParam != 0)) {
            s->stateSet = wParam != 0;
            Redraw(hwnd);
        }
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = (Style(hwnd) & ~DWORD(BS_TYPEMASK)) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
        if (lParam)
            Redraw(hwnd);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterButtonClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ButtonProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = L"Button";
    RegisterClassExW(&wc);
}

void TrackButtonHover(HWND under) {
    if (g_hot && under != g_hot && IsWindow(g_hot))
        SendMessageW(g_hot, WM_MOUSELEAVE, 0, 0);
}

} // namespace win32::detail

// Our dialogs' state as the accessible tree shows it. Each window is known to the backend by its
// handle's value. A control is enabled to the bus only when its dialog is too: a dialog disabled under
// a modal one takes no input, so its buttons cannot be pressed through the bus either.
#include "dialogs/Accessibility.h"

#include "backend/Accessibility.h"
#include "dialogs/Internal.h"
#include "windows/WindowTable.h"

namespace win32::detail {
namespace {

backend::AccessibleId IdOf(HWND hwnd) {
    return reinterpret_cast<backend::AccessibleId>(hwnd);
}

bool HasStyle(HWND hwnd, DWORD bits) {
    return (static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & bits) != 0;
}

bool IsPushButton(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The text as it is read: without the keyboard prefixes that the control draws as underlines ("&Yes"
// reads "Yes", "&&" one ampersand), unless it is static text drawn as written.
std::wstring NameOf(HWND control) {
    const std::wstring text = WindowText(control);
    if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) && HasStyle(control, SS_NOPREFIX))
        return text;
    std::wstring name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&')
            ++i;
        if (i < text.size())
            name += text[i];
    }
    return name;
}

backend::AccessibleStates ControlStates(HWND control) {
    backend::AccessibleStates s;
    const LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
    s.visible = HasStyle(control, WS_VISIBLE);
    s.enabled = IsWindowEnabled(control) && IsWindowEnabled(GetParent(control));
    s.focusable = IsPushButton(code);
    s.focused = GetFocus() == control;
    s.isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
    return s;
}

// `visible` and `active` as they are about to be: the messages that change them come first.
void NoteDialogStates(HWND hDlg, bool visible, bool active) {
    backend::AccessibleStates s;
    s.visible = visible;
    s.enabled = IsWindowEnabled(hDlg) != FALSE;
    s.active = active;
    s.modal = GetWindow(hDlg, GW_OWNER) != nullptr;
    backend::SetAccessibleStates(IdOf(hDlg), s);
}

void NoteControls(HWND hDlg) {
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        NoteControlChanged(child);
}

// Runs on the message loop's thread, inside its wait: the click itself comes from the queue, as
// BM_CLICK posted by another program would.
bool Press(backend::AccessibleId id) {
    HWND button = reinterpret_cast<HWND>(id);
    if (!IsWindow(button) || !ControlStates(button).enabled || !IsWindowVisible(button))
        return false;
    return PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
}

bool Bounds(backend::AccessibleId id, backend::Rect& screen) {
    HWND hwnd = reinterpret_cast<HWND>(id);
    Window* w = FindWnd(hwnd);
    if (!w)
        return false;
    // A top-level window's screen window is its client area: the frame is the window manager's.
    RECT rc;
    if (w->IsChildWindow()) {
        GetWindowRect(hwnd, &rc);
    } else {
        GetClientRect(hwnd, &rc);
        MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    }
    screen = backend::Rect{rc.left, rc.top, rc.right, rc.bottom};
    return true;
}

} // namespace

void ExposeDialog(HWND hDlg) {
    Window* w = FindWnd(hDlg);
    if (!w || w->IsChildWindow())
        return;
    backend::AccessibleCallbacks callbacks;
    callbacks.press = Press;
    callbacks.bounds = Bounds;
    backend::SetAccessibleCallbacks(callbacks);
    const std::wstring name = WindowText(hDlg);
    if (!(w = FindWnd(hDlg))) // the procedure, asked the text, may have destroyed the dialog
        return;
    backend::AddAccessible(IdOf(hDlg), 0, backend::AccessibleRole::Dialog, name, w->screen);
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LRESULT code = SendMessageW(child, WM_GETDLGCODE, 0, 0);
        if (IsPushButton(code))
            backend::AddAccessible(IdOf(child), IdOf(hDlg), backend::AccessibleRole::PushButton,
                                   NameOf(child), 0);
        else if (code & DLGC_STATIC)
            backend::AddAccessible(IdOf(child), IdOf(hDlg), backend::AccessibleRole::Label, NameOf(child), 0);
    }
    NoteDialogStates(hDlg, IsWindowVisible(hDlg) != FALSE, GetActiveWindow() == hDlg);
    NoteControls(hDlg);
}

void ExposeAsAlert(HWND hDlg, HWND text) {
    backend::SetAccessibleRole(IdOf(hDlg), backend::AccessibleRole::Alert);
    const std::wstring caption = WindowText(hDlg);
    backend::SetAccessibleName(IdOf(hDlg), caption.empty() ? NameOf(text) : caption);
}

void NoteDialogMessage(HWND hDlg, UINT msg, WPARAM wParam) {
    switch (msg) {
    case WM_SHOWWINDOW:
        NoteDialogStates(hDlg, wParam != 0, GetActiveWindow() == hDlg);
        break;
    case WM_ACTIVATE:
        NoteDialogStates(hDlg, IsWindowVisible(hDlg) != FALSE, LOWORD(wParam) != WA_INACTIVE);
        break;
    case WM_ENABLE:
        NoteDialogStates(hDlg, IsWindowVisible(hDlg) != FALSE, GetActiveWindow() == hDlg);
        NoteControls(hDlg);
        break;
    case WM_DESTROY:
        backend::RemoveAccessible(IdOf(hDlg));
        break;
    default:
        break;
    }
}

void NoteControlChanged(HWND control) {
    const backend::AccessibleId id = IdOf(control);
    backend::SetAccessibleName(id, NameOf(control));
    backend::SetAccessibleStates(id, ControlStates(control));
}

} // namespace win32::detail

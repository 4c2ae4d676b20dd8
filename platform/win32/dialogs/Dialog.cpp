// The dialog window: class "#32770", DefDlgProcW, creation from a template, dialog focus and the
// default-button look.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "dialogs/Accessibility.h"
#include "dialogs/Internal.h"
#include "dialogs/DialogTemplate.h"
#include "wingdi_text.h"

namespace win32::detail {
namespace {

// Builds dialog windows from templates and answers their messages. CreateDialogFromTemplate parses
// the bytes, makes a hidden window, files its DialogState under the window handle, adds the
// controls, then sends WM_INITDIALOG and settles the focus. Messages to the class registered here
// enter through DefDlgProcW, which asks the dialog procedure first and falls back to
// DefaultProcessing. The state map holds the font, base units, default id and saved focus until
// WM_NCDESTROY removes the entry. A sent message can destroy the dialog, so creation looks the
// state up again after sending.
const WCHAR kDialogClass[] = L"#32770";

// The map is allocated once and not deleted, so it is still there for windows destroyed while the
// program exits.
std::unordered_map<std::uintptr_t, std::unique_ptr<DialogState>>& States() {
    static auto* states = new std::unordered_map<std::uintptr_t, std::unique_ptr<DialogState>>;
    return *states;
}

std::uintptr_t Key(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

void ForgetDialog(HWND hDlg) {
    auto it = States().find(Key(hDlg));
    if (it == States().end())
        return;
    // Only the font made from the template is deleted here; `font` may hold a handle that
    // WM_SETFONT brought in from elsewhere.
    if (it->second->ownedFont)
        DeleteObject(it->second->ownedFont);
    States().erase(it);
}

// Either flag marks a push button, with or without the default look. The question is a sent
// message, so the control's handler runs before this returns.
bool IsPushButton(HWND hwnd) {
    return (SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool CanTakeFocus(HWND hDlg, HWND control) {
    return IsChild(hDlg, control) && IsUsableControl(control);
}

// Puts the focus back on the control that had it (the first tab stop if that one can no longer take
// it). False when no control has had the focus yet: a procedure that answered WM_INITDIALOG with FALSE
// and set none leaves it so.
bool RestoreFocus(HWND hDlg, DialogState& state) {
    if (!state.focusSave)
        return false;
    HWND target =
        CanTakeFocus(hDlg, state.focusSave) ? state.focusSave : GetNextDlgTabItem(hDlg, nullptr, FALSE);
    if (!target)
        return false;
    SetDialogFocus(hDlg, target);
    return true;
}

LRESULT DefaultProcessing(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam, bool hasProc) {
    // Null for messages that arrive while CreateWindowExW is still running, because the state is
    // filed only after it returns; hence the checks below.
    DialogState* state = DialogStateOf(hDlg);
    switch (msg) {
    case WM_INITDIALOG:
        return hasProc ? FALSE : TRUE; // with no procedure at all, the first tab stop gets the focus
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hDlg, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE: {
        // A close request is the Cancel command, as if the Cancel button had been clicked; a disabled
        // Cancel button refuses it.
        HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            return 0;
        // Posted rather than sent, so WM_CLOSE is finished before the procedure acts on the
        // command. The lParam is null when the dialog has no Cancel button.
        PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SETFOCUS:
        if (state)
            RestoreFocus(hDlg, *state);
        return 0;
    case WM_ACTIVATE:
        if (state) {
            // Deactivation records the focused control; activation restores it only if the focus
            // is not already inside the dialog.
            if (LOWORD(wParam) == WA_INACTIVE)
                SaveFocus(hDlg, *state);
            else if (!IsChild(hDlg, GetFocus()) && !RestoreFocus(hDlg, *state))
                SetFocus(hDlg); // as DefWindowProcW would: the keys go to the dialog itself
        }
        return 0;
    // Records the handle without owning it, and does not pass it on to existing controls;
    // CreateControls hands it to those it makes.
    case WM_SETFONT:
        if (state)
            state->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case DM_GETDEFID:
        // An id of 0 counts as no default. With defId 5 the low word is 5 and the high word
        // DC_HASDEFID, which PressDefault checks before using the id.
        return state && state->defId ? MAKELRESULT(state->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (!state)
            return FALSE;
        state->defId = static_cast<WORD>(wParam);
        // If a push button has the focus it keeps the default look, and the new id shows only once
        // the focus is elsewhere and the look is updated again.
        UpdateDefaultButtonLook(hDlg, GetFocus());
        return TRUE;
    case WM_NEXTDLGCTL: {
        // A nonzero lParam means wParam is the target's handle; otherwise wParam is a direction,
        // nonzero for the previous tab stop. CanTakeFocus then drops null, foreign, hidden and
        // disabled targets.
        HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                             : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (CanTakeFocus(hDlg, target))
            SetDialogFocus(hDlg, target);
        return 0;
    }
    default:
        return DefWindowProcW(hDlg, msg, wParam, lParam);
    }
}

// The dialog procedure first; what it leaves unhandled gets the dialog's default processing.
LRESULT ProcedureThenDefault(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    NoteDialogMessage(hDlg, msg, wParam);
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
    if (proc) {
        const INT_PTR handled = proc(hDlg, msg, wParam, lParam);
        if (handled) {
            // For these messages the procedure's return value is itself the answer. For the others
            // it only says "handled", and the answer is read from DWLP_MSGRESULT, provided the
            // procedure has not destroyed the window.
            if (DialogProcReturnsAnswer(msg))
                return handled;
            return IsWindow(hDlg) ? GetWindowLongPtrW(hDlg, DWLP_MSGRESULT) : 0;
        }
        if (!IsWindow(hDlg))
            return 0;
    }
    return DefaultProcessing(hDlg, msg, wParam, lParam, proc != nullptr);
}

// An unknown ordinal and an absent class both give an empty name, which makes CreateControls fail.
std::wstring ControlClassName(const NameOrOrdinal& cls) {
    if (!cls.isOrdinal)
        return cls.name;
    switch (cls.ordinal) {
    case 0x0080:
        return L"Button";
    case 0x0081:
        return L"Edit";
    case 0x0082:
        return L"Static";
    case 0x0083:
        return L"ListBox";
    case 0x0084:
        return L"ScrollBar";
    case 0x0085:
        return L"ComboBox";
    default:
        return L"";
    }
}

HFONT CreateTemplateFont(const DialogTemplate& t) {
    LOGFONTW lf{};
    // The negative sign asks for character height rather than cell height: 8 points gives 8 * 96 /
    // 72 = 10.67, rounded to -11.
    lf.lfHeight = -MulDiv(t.pointSize, 96, 72); // points at 96 DPI
    lf.lfWeight = t.weight;
    lf.lfItalic = t.italic;
    lf.lfCharSet = t.charset;
    // The structure starts zeroed, so copying at most LF_FACESIZE - 1 characters leaves the
    // terminator in place.
    const std::size_t n = std::min<std::size_t>(t.typeface.size(), LF_FACESIZE - 1);
    std::copy_n(t.typeface.data(), n, lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

// The dialog's window rectangle in screen coordinates (or its parent's client coordinates for a child).
RECT DialogRect(const DialogTemplate& t, const BaseUnits& units, HWND owner) {
    POINT origin{units.X(t.x), units.Y(t.y)};
    const int width = units.X(t.cx), height = units.Y(t.cy);
    if (!(t.style & WS_CHILD) && owner && !(t.style & DS_ABSALIGN))
        ClientToScreen(owner, &origin); // positions are relative to the owner's client area
    RECT rc{origin.x, origin.y, origin.x + width, origin.y + height};
    // The template's size is that of the client area, so the frame, caption and menu are added
    // around it. This comes before centring, which needs the full outer size.
    AdjustWindowRectEx(&rc, t.style, t.menu.present ? TRUE : FALSE, t.exStyle);
    if ((t.style & DS_CENTER) && !(t.style & WS_CHILD)) {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &mi);
        const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
        // With a work area from 0 to 1920 and a width of 400, left becomes (0 + 1920 - 400) / 2 =
        // 760.
        rc.left = (mi.rcWork.left + mi.rcWork.right - w) / 2;
        rc.top = (mi.rcWork.top + mi.rcWork.bottom - h) / 2;
        rc.right = rc.left + w;
        rc.bottom = rc.top + h;
    }
    return rc;
}

// False when a control cannot be made, or when the dialog is gone: creating a control and giving it
// the font are messages whose handlers may destroy the dialog, so its state is looked up after each.
bool CreateControls(HWND hDlg, HINSTANCE instance, const DialogTemplate& t) {
    for (const DialogItemTemplate& item : t.items) {
        const std::wstring cls = ControlClassName(item.windowClass);
        DialogState* state = DialogStateOf(hDlg);
        if (cls.empty() || !state)
            return false;
        const std::wstring title = item.title.isOrdinal ? std::wstring() : item.title.name;
        const int x = state->units.X(item.x), y = state->units.Y(item.y);
        const int width = state->units.X(item.cx), height = state->units.Y(item.cy);
        // The pointer leads into the parsed template, which lives only until
        // CreateDialogFromTemplate returns, so a control must copy whatever it wants to keep.
        void* creationData =
            item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
        HWND control = CreateWindowExW(
            item.exStyle, cls.c_str(), title.c_str(), item.style | WS_CHILD, x, y, width, height, hDlg,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, creationData);
        if (!control || !(state = DialogStateOf(hDlg)))
            return false;
        if (state->font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
        if (!(state = DialogStateOf(hDlg)))
            return false;
        // The first default push button in template order sets the id; later ones find it already
        // set.
        if (!state->defId && cls == L"Button" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            state->defId = static_cast<WORD>(item.id);
    }
    return true;
}

} // namespace

// Null means the window is gone or has no state here. The pointer is good only until ForgetDialog
// erases the entry, so fetch it again after anything that may run handlers.
DialogState* DialogStateOf(HWND hDlg) {
    auto it = States().find(Key(hDlg));
    if (it == States().end() || !IsWindow(hDlg))
        return nullptr;
    return it->second.get();
}

void EnsureDialogClasses() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = DefDlgProcW;
    // Reserves the window's slots for DWLP_MSGRESULT and DWLP_DLGPROC, which ProcedureThenDefault
    // reads.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = kDialogClass;
    RegisterClassExW(&wc);
    RegisterButtonClass();
    RegisterStaticClass();
}

void SetDialogFocus(HWND hDlg, HWND control) {
    // Saved before SetFocus, whose handlers may destroy the dialog; the state is not touched
    // afterwards.
    if (DialogState* state = DialogStateOf(hDlg))
        state->focusSave = control;
    SetFocus(control);
}

void SaveFocus(HWND hDlg, DialogState& state) {
    // A focus outside the dialog leaves the earlier saved control in place, so it can still be
    // restored later.
    if (HWND focus = GetFocus(); IsChild(hDlg, focus))
        state.focusSave = focus;
}

// Tests the control's own style bits, not whether it is on screen, so controls of a dialog that is
// still hidden qualify. Choosing the first focus before ShowDialog depends on this.
bool IsUsableControl(HWND control) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

void UpdateDefaultButtonLook(HWND hDlg, HWND focus) {
    if (!DialogStateOf(hDlg))
        return;
    // A focused push button takes the default look; otherwise the button with the default id does,
    // if there is one. Moving from Cancel to an edit field therefore hands the look back to OK
    // when OK is the default id.
    HWND target = (IsChild(hDlg, focus) && IsPushButton(focus)) ? focus : nullptr;
    const DialogState* state = DialogStateOf(hDlg); // the control asked may have destroyed the dialog
    if (!state)
        return;
    if (!target && state->defId) {
        HWND byId = GetDlgItem(hDlg, state->defId);
        target = byId && IsPushButton(byId) ? byId : nullptr;
    }
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LRESULT code = SendMessageW(child, WM_GETDLGCODE, 0, 0);
        // Other controls must be skipped: BM_SETSTYLE would turn a check box, for example, into a
        // push button.
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        const bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0, wantDefault = child == target;
        if (isDefault != wantDefault)
            SendMessageW(child, BM_SETSTYLE, wantDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, std::size_t size, HWND owner,
                              DLGPROC proc, LPARAM param) {
    DialogTemplate t;
    if (!ParseDialogTemplate(data, size, t)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (t.windowClass.present && t.windowClass.isOrdinal) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    EnsureDialogClasses();

    auto state = std::make_unique<DialogState>();
    if (t.hasFont)
        state->font = state->ownedFont = CreateTemplateFont(t);
    // The units come from the font, so it must exist first; the window rectangle and the control
    // positions both use them.
    state->units = BaseUnitsOf(state->font);

    const RECT rc = DialogRect(t, state->units, owner);
    const WCHAR* cls = t.windowClass.present ? t.windowClass.name.c_str() : kDialogClass;
    // WS_VISIBLE is taken off so that the dialog is not seen half built; ShowDialog shows it
    // later.
    HWND hDlg =
        CreateWindowExW(t.exStyle, cls, t.caption.c_str(), t.style & ~DWORD(WS_VISIBLE), rc.left, rc.top,
                        rc.right - rc.left, rc.bottom - rc.top, owner, nullptr, instance, nullptr);
    if (!hDlg) {
        // The state is not in the map yet, so ForgetDialog cannot free this font.
        if (state->ownedFont)
            DeleteObject(state->ownedFont);
        return nullptr;
    }
    // Copied out because the next line moves `state` away.
    HFONT font = state->font;
    States()[Key(hDlg)] = std::move(state);
    // Set after creation, so the procedure misses messages such as WM_CREATE, but before
    // WM_SETFONT, which it does receive.
    SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font)
        SendMessageW(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!CreateControls(hDlg, instance, t)) {
        DestroyWindow(hDlg);
        return nullptr;
    }
    ExposeDialog(hDlg);

    HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    const LRESULT focusDefault = SendMessageW(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    DialogState* after = DialogStateOf(hDlg);
    if (!after) // destroyed while initialising
        return nullptr;
    if (after->ended) // ended while initialising: it goes before it is shown or given the focus
        return hDlg;
    // Checked again because WM_INITDIALOG may have hidden, disabled or destroyed `first`.
    // Otherwise the focus the procedure chose is recorded.
    if (focusDefault && CanTakeFocus(hDlg, first))
        SetDialogFocus(hDlg, first);
    else
        SaveFocus(hDlg, *after);
    // Runs after the focus is settled, since a focused push button takes the look.
    UpdateDefaultButtonLook(hDlg, GetFocus());
    return hDlg;
}

void ShowDialog(HWND hDlg) {
    ShowWindow(hDlg, SW_SHOWNORMAL);
    if (GetActiveWindow() != hDlg)
        SetActiveWindow(hDlg);
    // Looked up only now, because showing and activating run handlers that may destroy the dialog.
    // Activation may already have restored the focus.
    DialogState* state = DialogStateOf(hDlg);
    if (state && !IsChild(hDlg, GetFocus()))
        RestoreFocus(hDlg, *state);
}

} // namespace win32::detail

using namespace win32::detail;

LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = ProcedureThenDefault(hDlg, Msg, wParam, lParam);
    if (Msg == WM_NCDESTROY)
        ForgetDialog(hDlg); // the dialog's own state and font go whatever its procedure answered
    return result;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    // A window without dialog state gives FALSE and leaves the rectangle unchanged.
    DialogState* state = DialogStateOf(hDlg);
    if (!state || !lpRect)
        return FALSE;
    *lpRect = DialogUnitsToPixels(state->units, *lpRect);
    return TRUE;
}

// The dialog manager's own state and the pieces its files share: base units, the modal loop's steps,
// the Button and Static controls, and whether controls take the themed look.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "winuser_dialogs.h"
#include "wingdi_text.h"

namespace win32::detail {

struct DialogTemplate;

// The messages a dialog procedure answers with its return value; for all others the answer is in
// DWLP_MSGRESULT and the return value only says whether the message was handled.
constexpr bool DialogProcReturnsAnswer(UINT msg) {
    switch (msg) {
    case WM_INITDIALOG:
    case 0x002E: // WM_VKEYTOITEM
    case 0x002F: // WM_CHARTOITEM
    case 0x0037: // WM_QUERYDRAGICON
    case 0x0039: // WM_COMPAREITEM
        return true;
    default: // the WM_CTLCOLOR* family, WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC
        return msg >= 0x0132 && msg <= WM_CTLCOLORSTATIC;
    }
}

// Horizontal and vertical base units: pixels = DLU x cx / 4, DLU x cy / 8.
struct BaseUnits {
    int cx = 0, cy = 0;
    int X(int dlu) const { return MulDiv(dlu, cx, 4); }
    int Y(int dlu) const { return MulDiv(dlu, cy, 8); }
};
// Base units of a font as Windows computes them: cx from the average width of "A".."Z" and "a".."z",
// cy the font's height.
BaseUnits BaseUnitsOf(HFONT font);
RECT DialogUnitsToPixels(const BaseUnits& units, const RECT& rc);

// What the dialog manager keeps per dialog window, from creation to WM_NCDESTROY.
struct DialogState {
    HFONT font = nullptr;      // WM_SETFONT of the dialog
    HFONT ownedFont = nullptr; // made from the template: deleted with the dialog, whatever WM_SETFONT says
    BaseUnits units;
    WORD defId = 0;           // DM_SETDEFID / the template's default push button
    HWND focusSave = nullptr; // the control that had the focus last
    bool ended = false;       // EndDialog was called
    INT_PTR result = 0;
};
DialogState* DialogStateOf(HWND hDlg); // null when hDlg is not a dialog

// Creates a dialog from template bytes, hidden for the modal loop to show.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, std::size_t size, HWND owner,
                              DLGPROC proc, LPARAM param);
// Shows a dialog, activates it and puts the focus on its saved control.
void ShowDialog(HWND hDlg);
// Runs a dialog modally; -1 when the template is malformed or the dialog cannot be created.
INT_PTR RunModalDialog(HINSTANCE instance, const void* data, std::size_t size, HWND owner, DLGPROC proc,
                       LPARAM param);

// Gives a control of the dialog the focus and remembers it for when the dialog is activated again.
void SetDialogFocus(HWND hDlg, HWND control);
// Remembers the focus when it is on one of the dialog's controls.
void SaveFocus(HWND hDlg, DialogState& state);
// A control's own visibility and enabled state decide, so that this holds while the dialog itself is
// still hidden (WM_INITDIALOG).
bool IsUsableControl(HWND control);
// Moves the default-button look: to `focus` when it is a push button of the dialog, else back to the
// dialog's default id.
void UpdateDefaultButtonLook(HWND hDlg, HWND focus);

// Registers "#32770", "Button" and "Static" once.
void EnsureDialogClasses();

// A window's whole text, for the controls that paint it.
inline std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The "Button" control: its class, its painting, and the hover tracking the dialog loop feeds.
void RegisterButtonClass();

// Called for every mouse move the dialog loop sees: the button that shows the hover look loses it
// when the mouse is over another window.
void TrackButtonHover(HWND under);

struct ButtonLook {
    bool pushed = false;
    bool focused = false;
    bool hot = false; // the mouse is over it
    bool isDefault = false;
    bool enabled = true;
    bool themed = false;
};
void PaintButton(HDC hdc, const RECT& rc, const ButtonLook& look, HFONT font, const WCHAR* text);

// The "Static" text control.
void RegisterStaticClass();

// Whether controls take the themed look: the program's manifest (RT_MANIFEST 1) declares a dependency
// on Microsoft.Windows.Common-Controls version 6, as Windows requires for visual styles.
bool VisualStylesEnabled();
// True when the manifest text has a dependentAssembly on common controls 6.x.
bool DeclaresCommonControls6(std::string_view manifest);
// A look chosen by the test hooks (platform/testing), over what the manifest says.
enum class ForcedLook { None, Classic, Themed };
extern ForcedLook g_forcedLook;

} // namespace win32::detail

// The dialog manager's windows on the accessibility bus: what it tells the backend's accessible tree.
// Offers: a dialog with its push buttons and static texts, the message box as an alert, the states our
// dialog manager keeps (shown, enabled, focus, default button, active), and the press action, which
// posts BM_CLICK to the button. Leaves out: controls other than push buttons and static text.
#pragma once

#include "winuser.h"

namespace win32::detail {

// Puts a dialog whose controls exist on the bus (nothing happens when no bus is running).
void ExposeDialog(HWND hDlg);
// The message box: an alert, named by its caption or, without one, by its text.
void ExposeAsAlert(HWND hDlg, HWND text);
// A message the dialog receives (before its procedure): showing, activation, enabling and destruction
// change what the bus shows.
void NoteDialogMessage(HWND hDlg, UINT msg, WPARAM wParam);
// A control's look changed (focus, default look, enabled, text): its name and states follow.
void NoteControlChanged(HWND control);

} // namespace win32::detail

// CMainDlg: the banner's effect and the dialog's commands; "Another Demo" runs the demo dialog modally.
#include "MainDlg.h"

#include "AppIcons.h"
#include "DemoDlg.h"

LRESULT CMainDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    CenterWindow(NULL);
    SetDialogIcons(m_hWnd);
    StartEffectFromResource(IDB_WATER_BANNER, CPoint(0, 0));
    return TRUE; // the dialog manager focuses the first tab stop, OK
}

LRESULT CMainDlg::OnAnotherDemo(WORD, WORD, HWND, BOOL&) {
    CDemoDlg dlg;
    dlg.DoModal(::GetActiveWindow(), 0);
    return 0;
}

// The icons go with the window; the message goes on to the dialog manager.
LRESULT CMainDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    DestroyDialogIcons(m_hWnd);
    bHandled = FALSE;
    return 0;
}

LRESULT CMainDlg::OnCloseCmd(WORD, WORD wID, HWND, BOOL&) {
    EndDialog(wID);
    return 0;
}

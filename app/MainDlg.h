// The main dialog: the built-in banner under the water effect, OK, Cancel and "Another Demo".
#pragma once

#include "atl/Dialog.h"
#include "WaterEffectImplBase.h"
#include "resource.h"

class CMainDlg : public CDialogImpl<CMainDlg>, WaterEffectImplBase<CMainDlg> {
public:
    enum { IDD = IDD_WATER_MAIN };

    BEGIN_MSG_MAP(CMainDlg)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    COMMAND_ID_HANDLER(ID_ANOTHER_DEMO, OnAnotherDemo)
    COMMAND_ID_HANDLER(IDOK, OnCloseCmd)
    COMMAND_ID_HANDLER(IDCANCEL, OnCloseCmd)
    CHAIN_MSG_MAP(WaterEffectImplBase<CMainDlg>)
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnAnotherDemo(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
    LRESULT OnCloseCmd(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);

private:
    friend class WaterEffectImplBase<CMainDlg>; // the mix-in reaches the dialog's window through it
};

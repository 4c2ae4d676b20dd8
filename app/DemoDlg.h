// The demo dialog: the picture file "JellyFish.jpg" under the water effect, hosted by subclassing.
#pragma once

#include "atl/Dialog.h"
#include "WaterEffectCtl.h"
#include "resource.h"

class CDemoDlg : public CDialogImpl<CDemoDlg> {
public:
    enum { IDD = IDD_WATER_DEMO };

    BEGIN_MSG_MAP(CDemoDlg)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    COMMAND_ID_HANDLER(IDOK, OnCloseCmd)
    COMMAND_ID_HANDLER(IDCANCEL, OnCloseCmd)
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnCloseCmd(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);

private:
    WaterEffectCtl m_waterCtl;
};

// CDemoDlg: loads the picture file and hosts the effect on its own window, or says that it could not.
#include "DemoDlg.h"

#include "AppIcons.h"
#include "atl/Image.h"
#include "atl/String.h"
#include <windows.h>

LRESULT CDemoDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    CenterWindow(NULL);
    SetDialogIcons(m_hWnd);

    // Opened by its bare name, so it is looked for in the current directory.
    CString strFileName(L"JellyFish.jpg");
    CImage image;
    bool started = false;
    if (image.Load(strFileName) == S_OK) {
        m_waterCtl.SubclassWindow(m_hWnd);
        started = m_waterCtl.StartEffect(image, CPoint(0, 0));
    }
    // A picture whose buffers cannot be allocated, or an effect that cannot attach to the window, is
    // reported as a picture that cannot be loaded.
    if (!started) {
        CString strMessage =
            CString(L"Failed to find image file: ") + strFileName + L" in the executable's path.";
        ::MessageBoxW(m_hWnd, strMessage, L"", MB_OK);
    }
    return TRUE;
}

// The icons go with the window; the message goes on to the dialog manager.
LRESULT CDemoDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    DestroyDialogIcons(m_hWnd);
    bHandled = FALSE;
    return 0;
}

LRESULT CDemoDlg::OnCloseCmd(WORD, WORD wID, HWND, BOOL&) {
    EndDialog(wID);
    return 0;
}

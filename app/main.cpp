// Process start and end: prepare the GUI thread, run the main dialog, return its result.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "MainDlg.h"
#include "wtl/AppModule.h"

CAppModule _Module;

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPWSTR /*lpCmdLine*/,
                    int /*nCmdShow*/) {
    ::CoInitialize(NULL);
    // A call into USER before any window exists: where the wide calls go through a compatibility layer
    // (older systems), it loads the layer before the class libraries' window thunks first run.
    ::DefWindowProcW(NULL, 0, 0, 0L);

    // Ties the program to the common controls, whose version 6 the manifest asks for (themed buttons).
    INITCOMMONCONTROLSEX iccx;
    iccx.dwSize = sizeof(iccx);
    iccx.dwICC = ICC_BAR_CLASSES;
    ::InitCommonControlsEx(&iccx);

    _Module.Init(NULL, hInstance);

    int nRet;
    {
        CMainDlg dlgMain;
        nRet = static_cast<int>(dlgMain.DoModal(::GetActiveWindow(), 0));
    }

    _Module.Term();
    ::CoUninitialize();
    return nRet;
}

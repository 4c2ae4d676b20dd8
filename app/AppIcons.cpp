// The dialogs' icons: loaded for each dialog from the module's resources, destroyed with it.
#include "AppIcons.h"

#include "atl/Module.h"
#include "resource.h"
#include <windows.h>

void SetDialogIcons(HWND hWnd) {
    HINSTANCE hInst = _AtlBaseModule.GetResourceInstance();
    HICON hIcon = static_cast<HICON>(::LoadImageW(hInst, MAKEINTRESOURCEW(IDI_WATER_APP), IMAGE_ICON,
                                                  ::GetSystemMetrics(SM_CXICON),
                                                  ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    ::SendMessageW(hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    HICON hIconSmall = static_cast<HICON>(::LoadImageW(hInst, MAKEINTRESOURCEW(IDI_WATER_APP), IMAGE_ICON,
                                                       ::GetSystemMetrics(SM_CXSMICON),
                                                       ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    ::SendMessageW(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIconSmall));
}

// Loaded without LR_SHARED, each icon belongs to the dialog that loaded it: left on the window, it would
// outlive the window and be lost with every dialog opened.
static void DestroyWindowIcon(HWND hWnd, WPARAM which) {
    HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_SETICON, which, 0));
    if (hIcon)
        ::DestroyIcon(hIcon);
}

void DestroyDialogIcons(HWND hWnd) {
    DestroyWindowIcon(hWnd, ICON_SMALL);
    DestroyWindowIcon(hWnd, ICON_BIG);
}

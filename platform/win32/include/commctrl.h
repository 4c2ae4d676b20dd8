// Common controls start-up. The controls the program uses (Button, Static) are always registered by the
// dialog manager, so initialising the library only checks its argument.
// Offers: INITCOMMONCONTROLSEX, ICC_BAR_CLASSES, InitCommonControlsEx.
// Leaves out: every common control class itself (toolbars, status bars, ...).
#pragma once

#include "windef.h"

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_STANDARD_CLASSES 0x00004000

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
typedef INITCOMMONCONTROLSEX* LPINITCOMMONCONTROLSEX;

// FALSE for a null argument or a dwSize other than sizeof(INITCOMMONCONTROLSEX) (8).
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

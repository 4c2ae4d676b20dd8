// Common controls start-up. The controls the program uses (Button, Static) are always registered by the
// dialog manager, so initialising the library only checks its argument.
// Offers: INITCOMMONCONTROLSEX, ICC_BAR_CLASSES, InitCommonControlsEx.
// Leaves out: every common control class itself (toolbars, status bars, ...).
#pragma once

#include "windef.h"

#define ICC_BAR_CLASSES 0x00000004

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

// FALSE for a null argument or a dwSize other than sizeof(INITCOMMONCONTROLSEX) (8).
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

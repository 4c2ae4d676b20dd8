// InitCommonControlsEx: the classes the program needs are registered by the dialog manager itself.
#include "commctrl.h"

static_assert(sizeof(INITCOMMONCONTROLSEX) == 8);

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    return picce && picce->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

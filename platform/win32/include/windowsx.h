// Message cracker helpers.
// Offers: GET_X_LPARAM, GET_Y_LPARAM (signed coordinates of mouse messages).
// Leaves out: the message crackers and control macros of Windows' windowsx.h (SubclassWindow and the
// like), which the program does not use.
#pragma once

#include "windef.h"

#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// The Windows API subset of this platform layer, under the header name a Windows program includes.
// Offers, as Windows' own windows.h does, everything of the parts below: windef.h (types, handles,
// geometry structs, helper macros), winbase.h (the module, its resources, wWinMain), wingdi.h (bitmaps,
// device contexts, brushes) with wingdi_text.h (fonts and text), winuser.h (windows, messages, timers,
// painting, geometry, metrics) with winuser_dialogs.h (dialogs and message boxes). A resource script
// (RC_INVOKED) gets the #defines of winresrc.h only.
// Leaves out: windowsx.h, commctrl.h and objbase.h, which a program includes itself, as on Windows.
#pragma once

#ifdef RC_INVOKED
#include "winresrc.h"
#else
#include "windef.h"
#include "winbase.h"
#include "wingdi.h"
#include "wingdi_text.h"
#include "winuser.h"
#include "winuser_dialogs.h"
#endif

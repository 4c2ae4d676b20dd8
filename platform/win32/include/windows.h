// <windows.h>: the Windows API subset of our layer (see each header below for what it offers).
// The resource compiler sees only the constants.
#pragma once

#ifdef RC_INVOKED
#include "win32/styles.h"
#else
#include "win32/dialog.h"
#include "win32/gdi.h"
#include "win32/gdi_text.h"
#include "win32/resources.h"
#include "win32/startup.h"
#include "win32/types.h"
#include "win32/user.h"
#endif

// <commctrl.h>: common controls start-up.
#pragma once

#include <windows.h>

#include "win32/commctrl.h"

// The program icon, large and small, on a dialog's window.
#pragma once

#include "win32/user.h"

void SetDialogIcons(HWND hWnd);

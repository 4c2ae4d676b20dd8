// The program icon, large and small, on a dialog's window.
#pragma once

#include <windows.h>

void SetDialogIcons(HWND hWnd);

// The program icon, large and small, on a dialog's window: loaded for each dialog, and destroyed with it.
#pragma once

#include <windows.h>

// Loads both icons from the module's resources and gives them to the window.
void SetDialogIcons(HWND hWnd);
// Takes both icons back from the window and destroys them; for the window's WM_DESTROY.
void DestroyDialogIcons(HWND hWnd);

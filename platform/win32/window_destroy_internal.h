// The last step of destroying a window, shared with a creation that WM_NCCREATE refused.
#pragma once

#include "win32/window_internal.h"

namespace win32::detail {

// Sends WM_NCDESTROY, then removes the window from the table: its timers, queued messages and screen
// window go with it, and it is let go as focus, active window and capture.
void FinishDestroy(HWND hwnd);

} // namespace win32::detail

// Geometry changes that come from the screen rather than from the program.
#pragma once

#include "win32/window_internal.h"

namespace win32::detail {

// The system moved a top-level window's screen window: the window follows, with WM_WINDOWPOSCHANGED.
void NoteScreenMoved(HWND topLevel, int x, int y);

} // namespace win32::detail

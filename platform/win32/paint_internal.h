// The message queue's side of painting: which window gets WM_PAINT, and pushing changes to the screen.
#pragma once

#include "win32/message_internal.h"

namespace win32::detail {

// The first window the filter takes that has something to paint: top-level windows in z-order,
// each before its children. Hidden windows and minimised top-level windows are skipped.
HWND FindWindowToPaint(const MessageFilter& filter);
// Pushes every screen window's changed rectangles to the screen.
void PresentChangedSurfaces();
// The whole client area of a top-level window must reach the screen again (restore, expose).
void MarkWholeSurfaceChanged(HWND topLevel);

} // namespace win32::detail

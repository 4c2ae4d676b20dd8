// Drawing helpers that controls use: rectangle frames and the dotted focus cue.
// Offers: FrameRect, DrawFocusRect.
// Leaves out: DrawEdge, DrawFrameControl, pens and lines (the controls draw their edges with FillRect).
#pragma once

#include "win32/gdi.h"

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// Inverts every other pixel of the rectangle's outline, so a second call restores what was there.
BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc);

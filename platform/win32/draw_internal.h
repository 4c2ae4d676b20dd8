// Small drawing steps for the controls, in DC coordinates, clipped like FillRect.
#pragma once

#include "win32/gdi.h"

namespace win32::detail {

void FillSolid(HDC hdc, const RECT& rc, COLORREF colour);
// A 1-px outline whose top and left edges take `topLeft` and bottom and right edges `bottomRight`.
void FrameTwoTone(HDC hdc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight);
// A filled rectangle with rounded corners of `radius` px and a 1-px border, edges anti-aliased against
// what is already on the target.
void FillRoundedRect(HDC hdc, const RECT& rc, int radius, COLORREF fill, COLORREF border);

} // namespace win32::detail

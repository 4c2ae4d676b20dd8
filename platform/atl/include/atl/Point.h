// CPoint: the POINT struct with ATL's constructors, from values and from a mouse message's lParam.
// Leaves out: CPoint's arithmetic and comparisons, CSize, CRect.
#pragma once

#include <windows.h>
#include <windowsx.h>
// windowsx.h names a macro SubclassWindow, which would rewrite CWindowImpl's member of that name.
#undef SubclassWindow

class CPoint : public POINT {
public:
    CPoint(int initX, int initY) noexcept : POINT{initX, initY} {}
    // The signed 16-bit halves, as mouse messages pack client coordinates.
    explicit CPoint(LPARAM dwPoint) noexcept : POINT{GET_X_LPARAM(dwPoint), GET_Y_LPARAM(dwPoint)} {}
};

// Rectangle helpers. Left and top edges are inside a rectangle, right and bottom edges outside.
// Coordinates wrap as 32-bit values instead of overflowing.
#include <cstdint>

#include "winuser.h"

namespace {
LONG Wrap(std::int64_t v) {
    return static_cast<LONG>(static_cast<std::uint32_t>(v));
}
} // namespace

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc)
        return FALSE;
    *lprc = {xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    *lprc = {Wrap(std::int64_t{lprc->left} + dx), Wrap(std::int64_t{lprc->top} + dy),
             Wrap(std::int64_t{lprc->right} + dx), Wrap(std::int64_t{lprc->bottom} + dy)};
    return TRUE;
}

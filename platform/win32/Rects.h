// Rectangle arithmetic by value, for the platform's own code. Left and top edges are inside a rectangle,
// right and bottom edges outside.
#pragma once

#include <algorithm>

#include "windef.h"

namespace win32::detail {

inline bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// What `a` and `b` share; the empty rectangle {0, 0, 0, 0} when they share nothing.
inline RECT Intersect(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

// The smallest rectangle holding both; empty rectangles take no part, and two give {0, 0, 0, 0}.
inline RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a))
        return Empty(b) ? RECT{0, 0, 0, 0} : b;
    if (Empty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace win32::detail

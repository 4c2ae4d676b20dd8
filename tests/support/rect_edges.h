// A RECT as its four edges, left, top, right, bottom: a value EXPECT_EQ compares and prints.
#pragma once

#include <tuple>

#include <windows.h>

inline std::tuple<LONG, LONG, LONG, LONG> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

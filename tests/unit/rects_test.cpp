// The platform's rectangle arithmetic, on which painting and clipping rely: empty rectangles take no part.
#include <gtest/gtest.h>

#include "Rects.h"
#include "support/rect_edges.h"

namespace {

using win32::detail::Empty;
using win32::detail::Intersect;
using win32::detail::Union;

TEST(Rects, IntersectAndUnionTreatEmptyRectanglesAsNothing) {
    const RECT a{0, 0, 10, 10}, b{5, 5, 20, 8}, apart{30, 30, 40, 40}, empty{3, 3, 3, 3};
    EXPECT_EQ(Edges(Intersect(a, b)), Edges({5, 5, 10, 8}));
    EXPECT_EQ(Edges(Intersect(a, apart)), Edges({0, 0, 0, 0})) << "nothing shared: the empty rectangle";

    EXPECT_EQ(Edges(Union(a, empty)), Edges(a)) << "an empty rectangle adds nothing";
    EXPECT_EQ(Edges(Union(empty, a)), Edges(a));
    EXPECT_EQ(Edges(Union(a, apart)), Edges({0, 0, 40, 40}));
    EXPECT_TRUE(Empty(Union(empty, empty)));
}

} // namespace

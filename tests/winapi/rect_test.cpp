// Rectangle helpers: edges, empty rectangles, wrapping arithmetic.
#include <gtest/gtest.h>

#include <limits>

#include <windows.h>

namespace {

TEST(Rect, PtInRectTakesLeftAndTopEdgesOnly) {
    const RECT r{0, 0, 468, 64};
    struct Case {
        POINT p;
        BOOL inside;
    };
    const Case cases[] = {{{0, 0}, TRUE},    {{467, 63}, TRUE}, {{468, 10}, FALSE},
                          {{10, 64}, FALSE}, {{-1, 5}, FALSE},  {{5, -1}, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
    const RECT empty{5, 5, 5, 9};
    EXPECT_FALSE(PtInRect(&empty, POINT{5, 6}));
}

TEST(Rect, IntersectAndUnionTreatEmptyRectanglesAsNothing) {
    const RECT a{0, 0, 10, 10}, b{5, 5, 20, 8}, apart{30, 30, 40, 40}, empty{3, 3, 3, 3};
    RECT out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(EqualRect(&out, std::data({RECT{5, 5, 10, 8}})));
    out = {1, 2, 3, 4};
    EXPECT_FALSE(IntersectRect(&out, &a, &apart));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_EQ(out.left, 0) << "set to the empty rectangle";

    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_TRUE(EqualRect(&out, &a)) << "an empty rectangle adds nothing";
    EXPECT_TRUE(UnionRect(&out, &a, &apart));
    EXPECT_TRUE(EqualRect(&out, std::data({RECT{0, 0, 40, 40}})));
    EXPECT_FALSE(UnionRect(&out, &empty, &empty));
}

TEST(Rect, OffsetWrapsAtTheLimits) {
    RECT r;
    SetRect(&r, std::numeric_limits<LONG>::max() - 1, 0, std::numeric_limits<LONG>::max(), 5);
    EXPECT_TRUE(OffsetRect(&r, 2, 1));
    EXPECT_EQ(r.left, std::numeric_limits<LONG>::min());
    EXPECT_EQ(r.top, 1);
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
}

} // namespace

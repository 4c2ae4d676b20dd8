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

TEST(Rect, OffsetWrapsAtTheLimits) {
    RECT r;
    SetRect(&r, std::numeric_limits<LONG>::max() - 1, 0, std::numeric_limits<LONG>::max(), 5);
    EXPECT_TRUE(OffsetRect(&r, 2, 1));
    EXPECT_EQ(r.left, std::numeric_limits<LONG>::min());
    EXPECT_EQ(r.top, 1);
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
}

} // namespace

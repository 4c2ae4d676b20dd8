// The height field: drops, wave steps, damping, page flips and the field's life cycle.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "support/pond.h"

namespace {

// The interior (rows 1..h-2, columns 1..w-2) of a map, row by row.
std::vector<std::int32_t> Interior(Pond& pond, int map) {
    std::vector<std::int32_t> cells;
    for (int y = 1; y < pond.water.m_nHeight - 1; ++y)
        for (int x = 1; x < pond.water.m_nWidth - 1; ++x)
            cells.push_back(map == 0 ? pond.H0(x, y) : pond.H1(x, y));
    return cells;
}

// The map drawn as text, one string per row: 'X' where the cell is 1, '.' where it is 0.
std::vector<std::string> Picture(Pond& pond, int map) {
    std::vector<std::string> rows;
    for (int y = 0; y < pond.water.m_nHeight; ++y) {
        std::string row;
        for (int x = 0; x < pond.water.m_nWidth; ++x) {
            const std::int32_t v = map == 0 ? pond.H0(x, y) : pond.H1(x, y);
            row += v == 0 ? '.' : v == 1 ? 'X' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(WaterField, WorkedExampleOfThreeTicks) {
    Pond pond(5, 5);
    pond.water.Stir(POINT{2, 2}, 2, 50);
    EXPECT_EQ(Interior(pond, 0), std::vector<std::int32_t>(9, 50));

    struct Step {
        int writtenMap;
        std::vector<std::int32_t> interior;
        int pageAfter;
    };
    const Step steps[] = {
        {0, {-37, -37, -37, -37, -37, -37, -37, -37, -37}, 1},
        {1, {-21, -35, -21, -35, -55, -35, -21, -35, -21}, 0},
        {0, {4, -3, 4, -3, -14, -3, 4, -3, 4}, 1},
    };
    for (const Step& step : steps) {
        const std::vector<std::int32_t> other = pond.Map(1 - step.writtenMap);
        pond.water.Advance();
        EXPECT_EQ(Interior(pond, step.writtenMap), step.interior);
        EXPECT_EQ(pond.Map(1 - step.writtenMap), other) << "the neighbour map is only read";
        EXPECT_EQ(pond.water.m_nPage, step.pageAfter);
    }
}

TEST(WaterField, SplashIsClippedToTheInterior) {
    struct Case {
        int x, y, r;
        std::vector<std::string> raised;
    };
    const Case cases[] = {
        {0, 0, 5, {"........", ".XXXX...", ".XXXX...", ".XXX....", ".XX.....", "........"}},
        {7, 5, 3, {"........", "........", "........", ".....XX.", ".....XX.", "........"}},
        {9, 3, 3, {"........", "........", "........", "........", "........", "........"}},
        {8, 3, 3, {"........", "......X.", "......X.", "......X.", "......X.", "........"}},
        {3, 2, 1, {"........", "........", "...X....", "........", "........", "........"}},
        {3, 2, 2, {"........", "..XXX...", "..XXX...", "..XXX...", "........", "........"}},
        {3, 2, 0, {"........", "........", "........", "........", "........", "........"}},
        {3, 2, -4, {"........", "........", "........", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        Pond pond(8, 6);
        pond.water.Splash(c.x, c.y, c.r, 1, 0);
        EXPECT_EQ(Picture(pond, 0), c.raised) << "centre (" << c.x << ", " << c.y << "), radius " << c.r;
    }
}

TEST(WaterField, DiscSizeByRadius) {
    const struct { int r, cells; } cases[] = {{0, 0}, {1, 1}, {2, 9}, {3, 25}, {5, 69}, {10, 305}};
    for (const auto& c : cases) {
        Pond pond(30, 30);
        pond.water.Splash(15, 15, c.r, 7, 0);
        int raised = 0;
        for (std::int32_t v : pond.Map(0))
            raised += v == 7;
        EXPECT_EQ(raised, c.cells) << "radius " << c.r;
    }
}

TEST(WaterField, DropsGoIntoTheChosenMapAndAccumulate) {
    struct Case {
        const char* what;
        void (*drop)(CWaterEffect&);
        int map;
    };
    const Case cases[] = {
        {"Splash map 0", [](CWaterEffect& w) { w.Splash(3, 3, 2, 40, 0); }, 0},
        {"Splash map 1", [](CWaterEffect& w) { w.Splash(3, 3, 2, 40, 1); }, 1},
        {"Splash map -3", [](CWaterEffect& w) { w.Splash(3, 3, 2, 40, -3); }, 1},
        {"Stir on page 1",
         [](CWaterEffect& w) {
             w.m_nPage = 1;
             w.Stir(POINT{3, 3}, 2, 40);
         },
         0},
    };
    for (const Case& c : cases) {
        Pond pond(7, 7);
        c.drop(pond.water);
        c.drop(pond.water);
        EXPECT_EQ(c.map == 0 ? pond.H0(3, 3) : pond.H1(3, 3), 80) << c.what;
        EXPECT_EQ(pond.Map(1 - c.map), std::vector<std::int32_t>(49, 0)) << c.what;
    }
}

TEST(WaterField, HeightsWrapInsteadOfOverflowing) {
    Pond pond(3, 3);
    pond.water.Splash(1, 1, 1, INT32_MAX, 0);
    pond.water.Splash(1, 1, 1, 2, 0);
    EXPECT_EQ(pond.H0(1, 1), INT32_MIN + 1);
}

TEST(WaterField, DampingKeepsThePartAboveTheFloorShift) {
    // With a flat neighbour map, v = -T(x, y), and the cell becomes v - floor(v / 2^k).
    const struct {
        std::int32_t v;
        int shift;
        std::int32_t expected;
    } cases[] = {{50, 2, 38},   {-50, 2, -37}, {-1, 2, 0},   {1, 2, 1},
                 {-50, 1, -25}, {7, 0, 0},     {-9, 31, -8}, {INT32_MAX, 2, INT32_MAX - (INT32_MAX >> 2)}};
    for (const auto& c : cases) {
        Pond pond(3, 3);
        pond.H0(1, 1) = -c.v;
        pond.water.NoteWrittenElsewhere();
        pond.water.Propagate(0, c.shift);
        EXPECT_EQ(pond.H0(1, 1), c.expected) << "v = " << c.v << ", shift " << c.shift;
    }
}

TEST(WaterField, FlatWaterStaysFlatAndThePageToggles) {
    Pond pond(6, 4);
    for (int tick = 0; tick < 4; ++tick) {
        EXPECT_EQ(pond.water.m_nPage, tick % 2);
        pond.water.Advance();
        EXPECT_EQ(pond.Map(0), std::vector<std::int32_t>(24, 0));
        EXPECT_EQ(pond.Map(1), std::vector<std::int32_t>(24, 0));
    }
    EXPECT_EQ(pond.water.m_nPage, 0);
}

TEST(WaterField, BordersStayZero) {
    Pond pond(9, 7);
    for (int tick = 0; tick < 12; ++tick) {
        pond.water.Splash(tick % 10, (tick * 3) % 8, 4, 900 - 170 * tick, tick % 2);
        pond.water.Stir(POINT{8 - tick % 9, tick % 7}, 3, 1600);
        pond.water.Advance();
    }
    for (int map : {0, 1})
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                if (x == 0 || y == 0 || x == 8 || y == 6) {
                    ASSERT_EQ(map == 0 ? pond.H0(x, y) : pond.H1(x, y), 0) << map << ": " << x << ", " << y;
                }
}

TEST(WaterField, FieldsWithoutInteriorStayFlat) {
    const struct { int w, h; } sizes[] = {{2, 5}, {5, 2}, {1, 1}, {2, 2}, {0, 0}};
    for (const auto& s : sizes) {
        Pond pond(s.w, s.h);
        pond.water.Splash(1, 1, 5, 100, 0);
        pond.water.Splash(0, 0, 5, 100, 1);
        pond.water.Stir(POINT{1, 1}, 10, 1600);
        pond.water.Advance();
        pond.water.Advance();
        const std::vector<std::int32_t> flat(pond.Cells(), 0);
        EXPECT_EQ(pond.Map(0), flat) << s.w << " x " << s.h;
        EXPECT_EQ(pond.Map(1), flat) << s.w << " x " << s.h;
        EXPECT_EQ(pond.water.m_pHeight0 == nullptr, pond.Cells() == 0);
        EXPECT_EQ(pond.water.m_nPage, 0);
    }
}

TEST(WaterField, AttachingAgainStartsFlatOnPageZero) {
    Pond pond(8, 8);
    pond.water.Splash(4, 4, 3, 500, 0);
    pond.water.Splash(4, 4, 3, 500, 1);
    pond.water.Advance();
    ASSERT_EQ(pond.water.m_nPage, 1);
    pond.water.m_nDampShift = 3;
    pond.water.AttachSurface(&pond.renderer);
    EXPECT_EQ(pond.water.m_nPage, 0);
    EXPECT_EQ(pond.water.m_nDampShift, 3);
    EXPECT_EQ(pond.Map(0), std::vector<std::int32_t>(64, 0));
    EXPECT_EQ(pond.Map(1), std::vector<std::int32_t>(64, 0));
}

TEST(WaterField, FailedAllocationLeavesNoDanglingMap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer aborts on a failed allocation instead of throwing";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer aborts on a failed allocation instead of throwing";
#endif
#endif
    Pond pond(8, 8);
    CRenderer huge; // no arrays, only a size whose maps (2^45 cells) cannot exist
    huge.m_nWidth = 1 << 23;
    huge.m_nHeight = 1 << 22;
    EXPECT_THROW(pond.water.AttachSurface(&huge), std::bad_alloc);
    EXPECT_EQ(pond.water.m_pHeight0, nullptr);
    EXPECT_EQ(pond.water.m_pHeight1, nullptr);
    pond.water.Splash(1, 1, 3, 10, 0);
    pond.water.Advance(); // an unbound field does nothing; its destructor frees nothing twice
}

TEST(WaterField, SurfaceWithoutPixelArraysIsNotDrawn) {
    CRenderer empty; // as after a DIB section that could not be created: a size but no arrays
    empty.m_nWidth = 6;
    empty.m_nHeight = 5;
    CWaterEffect water;
    water.AttachSurface(&empty);
    water.Splash(3, 2, 3, 4000, 0);
    water.Advance();
    EXPECT_EQ(water.m_nPage, 1);
    EXPECT_NE(water.m_pHeight0[2 * 6 + 3], 0) << "the waves still run";
}

} // namespace

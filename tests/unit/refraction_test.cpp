// The refraction pass: displacement by the slope of the first map, shading by the horizontal slope.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/pond.h"

namespace {

std::uint32_t Word(int r, int g, int b) {
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

TEST(Refraction, WorkedExampleOnFiveByFive) {
    Pond pond(5, 5);
    for (int k = 0; k < 25; ++k) {
        pond.renderer.m_pDibBits[k] = Word(200 + k, 100 + k, k);
        pond.renderer.m_pOutput[k] = 0;
    }
    std::mt19937 random(7);
    for (int k = 0; k < 25; ++k)
        pond.water.m_pHeight1[k] = static_cast<std::int32_t>(random()); // never read by the pass
    pond.water.m_pHeight0[7] = 4;
    pond.water.m_pHeight0[11] = 4;
    pond.water.m_pHeight0[12] = 80;

    pond.water.NoteWrittenElsewhere();
    pond.water.Refract();

    std::vector<std::uint32_t> expected(25,
                                        0); // the border, and pixels 6, 7 and 12 whose sample is out of range
    expected[8] = Word(208, 108, 8);
    expected[11] = Word(255, 177, 77); // src[1] brightened by 76
    for (int k : {13, 16, 17, 18})
        expected[k] = Word(200 + k, 100 + k, k);
    EXPECT_EQ(pond.Output(), expected);
}

TEST(Refraction, ShadingSubtractsTheSlopeFromEachChannelAndClamps) {
    const struct {
        std::uint32_t source;
        std::int32_t dx;
        std::uint32_t expected;
    } cases[] = {
        {0x00102030, 0, 0x00102030},     {0xFF102030, 0, 0x00102030},    {0x00102030, 0x18, 0x00000818},
        {0x00F0E0D0, -0x20, 0x00FFFFF0}, {0x00FF00FF, 300, 0x00000000},  {0x0000FF00, -300, 0x00FFFFFF},
        {0x00FFFFFF, 255, 0x00000000},   {0x00000000, -255, 0x00FFFFFF}, {0x00010203, 2, 0x00000001},
    };
    for (const auto& c : cases) {
        // A uniform source, so the displacement (dx / 8 columns) does not change the sampled word.
        Pond pond(100, 3);
        std::fill_n(pond.renderer.m_pDibBits, 300, c.source);
        const int i = 150;
        pond.water.m_pHeight0[i] = 1000;
        pond.water.m_pHeight0[i + 1] = 1000 - c.dx;
        pond.water.m_pHeight0[i + 100] = 1000;
        pond.water.NoteWrittenElsewhere();
        pond.water.Refract();
        EXPECT_EQ(pond.renderer.m_pOutput[i], c.expected) << std::hex << c.source << " shaded by " << c.dx;
    }
}

TEST(Refraction, SlopesAtTheEndsOfTheRangeSaturate) {
    // On a field 16 wide a vertical slope of 2^27 moves the sample 2^28 on, which cancels the 2^28
    // that a horizontal slope near INT32_MIN moves it back: the sample lands in range. The channel
    // minus the slope is taken exactly, so the steepest slopes saturate and do not wrap round.
    const struct {
        std::int32_t dx, dy;
        std::uint32_t expected;
    } cases[] = {
        {INT32_MIN, 1 << 27, 0x00FFFFFF},
        {INT32_MIN + 200, 1 << 27, 0x00FFFFFF},
        {INT32_MAX, -(1 << 27), 0x00000000},
    };
    for (const auto& c : cases) {
        Pond pond(16, 3);
        std::fill_n(pond.renderer.m_pDibBits, 48, 0x00806040u);
        const int i = 16 + 5;
        pond.water.m_pHeight0[i] = 0;
        pond.water.m_pHeight0[i + 1] = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(c.dx));
        pond.water.m_pHeight0[i + 16] = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(c.dy));
        pond.renderer.m_pOutput[i] = 0x12345678;
        pond.water.NoteWrittenElsewhere();
        pond.water.Refract();
        EXPECT_EQ(pond.renderer.m_pOutput[i], c.expected) << c.dx << ", " << c.dy;
    }
}

TEST(Refraction, DisplacementRunsOnTheFlatIndex) {
    Pond pond(5, 4);
    for (int k = 0; k < 20; ++k)
        pond.renderer.m_pDibBits[k] = Word(100 + k, 100, 100);
    // Last interior column of row 1: dx = 16 moves the sample two columns on, to column 0 of row 2.
    pond.water.m_pHeight0[8] = 16;
    pond.water.m_pHeight0[8 + 5] = 16;
    pond.water.NoteWrittenElsewhere();
    pond.water.Refract();
    EXPECT_EQ(pond.renderer.m_pOutput[8], Word(110 - 16, 84, 84));
}

TEST(Refraction, FlatWaterCopiesTheInteriorAndLeavesTheBorder) {
    Pond pond(7, 5);
    std::mt19937 random(3);
    for (int k = 0; k < 35; ++k) {
        pond.renderer.m_pDibBits[k] = static_cast<std::uint32_t>(random());
        pond.renderer.m_pOutput[k] = 0xDEADBEEF;
    }
    std::fill_n(pond.water.m_pHeight0, 35, -123456);
    pond.water.NoteWrittenElsewhere();
    pond.water.Refract();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const int k = y * 7 + x;
            const bool border = x == 0 || y == 0 || x == 6 || y == 4;
            EXPECT_EQ(pond.renderer.m_pOutput[k],
                      border ? 0xDEADBEEF : pond.renderer.m_pDibBits[k] & 0xFFFFFF)
                << x << ", " << y;
        }
}

TEST(Refraction, ThePictureChangesOnlyOnEverySecondTick) {
    Pond pond(16, 12);
    for (int k = 0; k < 16 * 12; ++k) // as Build leaves them: two copies of the picture
        pond.renderer.m_pDibBits[k] = pond.renderer.m_pOutput[k] = Word(k % 256, 128, 255 - k % 256);
    pond.water.NoteWrittenElsewhere();
    pond.water.Splash(8, 6, 4, 800, 1); // a rain drop into the second map shows only through wave steps
    std::vector<std::uint32_t> previous = pond.Output();
    for (int tick = 0; tick < 8; ++tick) {
        const int page = pond.water.m_nPage;
        pond.water.Advance();
        const std::vector<std::uint32_t> now = pond.Output();
        if (page == 0)
            EXPECT_EQ(now, previous) << "tick " << tick << " reads the map the tick before left alone";
        else
            EXPECT_NE(now, previous) << "tick " << tick << " reads the map the tick before rewrote";
        previous = now;
    }
}

} // namespace

// The height field against the plain model: random fields, random drops, extreme heights, many sizes,
// every build of its kernels and each way of running them, and the spans of moving water it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "tick_oracle.h"
#include "RowKernels.h"
#include "Sweep.h"
#include "support/pond.h"

namespace {

// Faint: the ripples that waves leave behind, slopes of a few units that move a sample a column or a
// row at most.
enum class Heights { Faint, Small, Any, Extreme };

struct Rig {
    Pond pond;
    oracle::Field model;
    std::mt19937 random;
    Heights kind;

    Rig(int w, int h, Heights k, unsigned seed) : pond(w, h), random(seed), kind(k) {
        model.width = w;
        model.height = h;
        const int n = w * h;
        model.h0.resize(n);
        model.h1.resize(n);
        model.src.resize(n);
        model.out.resize(n);
        spans.Reset(w, h);
        // Everything random, the pixels' borders included: the pass may sample border pixels, and a
        // border pixel must keep whatever it holds. The maps' borders hold 0, as the field keeps them.
        for (int i = 0; i < n; ++i) {
            pond.water.m_pHeight0[i] = model.h0[i] = Height();
            pond.water.m_pHeight1[i] = model.h1[i] = Height();
            pond.renderer.m_pDibBits[i] = model.src[i] = static_cast<std::uint32_t>(random());
            pond.renderer.m_pOutput[i] = model.out[i] = static_cast<std::uint32_t>(random());
        }
        Written();
    }

    // After writing the arrays directly: the maps' borders back to 0 and the field told.
    void Written() {
        const int w = model.width, h = model.height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    const int i = y * w + x;
                    pond.water.m_pHeight0[i] = model.h0[i] = 0;
                    pond.water.m_pHeight1[i] = model.h1[i] = 0;
                }
        pond.water.NoteWrittenElsewhere();
        spans.AllMayMove();
    }

    std::int32_t Height() {
        switch (kind) {
        case Heights::Faint:
            return static_cast<std::int32_t>(random() % 9) - 4;
        case Heights::Small:
            return static_cast<std::int32_t>(random() % 4001) - 2000;
        case Heights::Any:
            return static_cast<std::int32_t>(random());
        default: {
            const std::int32_t edge = static_cast<std::int32_t>(random() % 64);
            return random() % 2 ? INT32_MAX - edge : INT32_MIN + edge;
        }
        }
    }

    // The mouse stirring the water, in the field and in the model.
    void Stir(int x, int y, int r, int h) {
        pond.water.Stir(POINT{x, y}, r, h);
        spans.Splashed(0, x, y, r);
        model.Splash(x, y, r, h, 0);
    }

    // A whole tick, as the program runs it, in the field and in the model.
    void Advance() {
        pond.water.Advance();
        model.Advance();
    }

    void RandomDrop() {
        const int x = static_cast<int>(random() % (model.width + 1)),
                  y = static_cast<int>(random() % (model.height + 1));
        const int r = static_cast<int>(random() % 13), h = Height(), map = static_cast<int>(random() % 3);
        if (map == 2) {
            Stir(x, y, r, h);
        } else {
            pond.water.Splash(x, y, r, h, map);
            spans.Splashed(map, x, y, r);
            model.Splash(x, y, r, h, map);
        }
    }

    // On a field 16 wide, a vertical slope of 2^27 moves the sample 2^28 on, which cancels the 2^28
    // that a horizontal slope near INT32_MIN moves it back: slopes at the ends of the 32-bit range
    // whose samples land in range, where a wrong wrap or clamp of the shading would show.
    void Steepen() {
        std::uint32_t column = 0;
        for (int x = 0; x < model.width; ++x) {
            const std::uint32_t k = static_cast<std::uint32_t>(random() % 256);
            const std::uint32_t step = random() % 3 == 0 ? 0x80000000u + k
                                       : random() % 2    ? 0x7FFFFFFFu - k
                                                         : k;
            for (int y = 0; y < model.height; ++y) {
                const auto h = static_cast<std::int32_t>(column - static_cast<std::uint32_t>(y) * (1u << 27));
                pond.water.m_pHeight0[y * model.width + x] = model.h0[y * model.width + x] = h;
            }
            column -= step; // the next column lies `step` lower: dx = step
        }
        Written();
    }

    // A tick's two halves run row by row with a given build of the kernels, as the height field runs
    // them, over spans of its own that it keeps from one tick to the next as the field does: each
    // pass over the whole field, or both in one sweep. The plain model takes the same tick.
    enum class Way { Passes, Sweep };
    water::FieldSpans spans;
    void TickWith(const water::RowKernels& kernels, Way way, int page, int shift) {
        model.Refract();
        model.Propagate(page, shift);
        if (model.width < 3 || model.height < 3)
            return;
        water::Sweep sweep(kernels, water::Field{{reinterpret_cast<std::uint32_t*>(pond.water.m_pHeight0),
                                                  reinterpret_cast<std::uint32_t*>(pond.water.m_pHeight1)},
                                                 pond.renderer.m_pDibBits,
                                                 pond.renderer.m_pOutput,
                                                 model.width,
                                                 model.height,
                                                 &spans});
        if (way == Way::Passes) {
            sweep.Refract();
            sweep.Propagate(page, shift);
        } else {
            sweep.Tick(page, shift);
        }
    }

    // Water at rest: both maps 0, in the field and in the model.
    void Calm() {
        const std::size_t n = model.h0.size();
        std::fill_n(pond.water.m_pHeight0, n, 0);
        std::fill_n(pond.water.m_pHeight1, n, 0);
        std::fill(model.h0.begin(), model.h0.end(), 0);
        std::fill(model.h1.begin(), model.h1.end(), 0);
        Written();
    }

    void ExpectSame(const char* when) {
        ASSERT_EQ(pond.Map(0), model.h0) << when;
        ASSERT_EQ(pond.Map(1), model.h1) << when;
        ASSERT_EQ(pond.Output(), model.out) << when;
        ASSERT_EQ(pond.water.m_nPage, model.page) << when;
    }
};

// Each build of the row kernels the CPU runs, not only the one the height field picks.
std::vector<std::pair<const char*, const water::RowKernels*>> KernelBuilds() {
    std::vector<std::pair<const char*, const water::RowKernels*>> builds{{"plain", &water::PlainKernels()}};
    if (water::Sse2Kernels())
        builds.emplace_back("SSE2", water::Sse2Kernels());
    if (water::Avx2Kernels())
        builds.emplace_back("AVX2", water::Avx2Kernels());
    return builds;
}

struct Size {
    int w, h;
};
const Size kSizes[] = {{3, 3},   {4, 3},   {5, 5},   {17, 9}, {33, 4},
                       {64, 33}, {131, 7}, {7, 131}, {2, 9},  {9, 1}};

TEST(TickOracle, AdvanceMatchesThePlainModel) {
    unsigned seed = 1;
    for (const Size& size : kSizes)
        for (Heights kind : {Heights::Faint, Heights::Small, Heights::Any, Heights::Extreme}) {
            SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << ", heights " << int(kind));
            Rig rig(size.w, size.h, kind, seed++);
            for (int tick = 0; tick < 12; ++tick) {
                for (int drops = rig.random() % 3; drops > 0; --drops)
                    rig.RandomDrop();
                rig.ExpectSame("after the drops");
                rig.Advance();
                rig.ExpectSame("after the tick");
                if (HasFatalFailure())
                    return;
            }
        }
}

TEST(TickOracle, StepsAloneMatchThePlainModelForEveryShift) {
    unsigned seed = 1000;
    for (const Size& size : kSizes)
        for (Heights kind : {Heights::Any, Heights::Extreme}) {
            SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << ", heights " << int(kind));
            Rig rig(size.w, size.h, kind, seed++);
            for (int shift = 0; shift < 32; ++shift) {
                const int page = shift % 2;
                rig.pond.water.Propagate(page, shift);
                rig.model.Propagate(page, shift);
                rig.pond.water.Refract();
                rig.model.Refract();
                rig.ExpectSame("after a step");
                if (HasFatalFailure())
                    return;
            }
        }
}

TEST(TickOracle, SteepSlopesMatchThePlainModel) {
    Rig rig(16, 12, Heights::Any, 99);
    rig.Steepen();
    for (int tick = 0; tick < 6; ++tick) {
        rig.Advance();
        rig.ExpectSame("on steep slopes");
        if (HasFatalFailure())
            return;
    }
}

// Fields of every width modulo the vectors' (eight lanes) and 1, 2 and 3 cells wide or high, beside
// the fixed sizes; the seed keeps them the same from run to run.
std::vector<Size> SweepSizes() {
    std::vector<Size> sizes(std::begin(kSizes), std::end(kSizes));
    for (int side = 1; side <= 3; ++side)
        sizes.insert(sizes.end(), {{side, 13}, {21, side}});
    std::mt19937 random(31);
    for (int k = 0; k < 8; ++k)
        sizes.push_back({8 + static_cast<int>(random() % 57), 3 + static_cast<int>(random() % 30)});
    return sizes;
}

// Each build of the row kernels the CPU runs, not only the one the height field picks, each way the
// height field can run them, on either page, with drops between the ticks.
TEST(TickOracle, EveryKernelBuildMatchesThePlainModel) {
    const std::pair<const char*, Rig::Way> ways[] = {{"two passes", Rig::Way::Passes},
                                                     {"one sweep", Rig::Way::Sweep}};
    for (const auto& [name, kernels] : KernelBuilds())
        for (const auto& [wayName, way] : ways) {
            unsigned seed = 5000;
            for (const Size& size : SweepSizes())
                for (Heights kind : {Heights::Faint, Heights::Small, Heights::Any, Heights::Extreme}) {
                    SCOPED_TRACE(testing::Message() << name << ", " << wayName << ", " << size.w << " x "
                                                    << size.h << ", heights " << int(kind));
                    for (bool steep : {false, true}) {
                        Rig rig(size.w, size.h, kind, seed++);
                        if (steep)
                            rig.Steepen();
                        for (int shift = 0; shift < 32; ++shift) {
                            if (shift % 4 == 3)
                                rig.RandomDrop();
                            const int page = static_cast<int>(rig.random() % 2);
                            rig.TickWith(*kernels, way, page, shift);
                            rig.ExpectSame("after a step");
                            if (HasFatalFailure())
                                return;
                        }
                    }
                }
        }
}

// Water sloping evenly gives every pixel one displacement, dr rows and dc columns: the vectors' samples
// then lie side by side, and at the first and last rows some of them just inside the field and some
// just past its ends (index 0, index n), where the pixel must keep its value.
TEST(TickOracle, EvenSlopesAtTheEndsOfTheFieldMatchThePlainModel) {
    for (const auto& [name, kernels] : KernelBuilds())
        for (Rig::Way way : {Rig::Way::Passes, Rig::Way::Sweep})
            for (int width : {10, 11, 17, 18, 26, 33})
                for (int height : {3, 4, 6})
                    for (int dr = -2; dr <= 2; ++dr)
                        for (int dc = -10; dc <= 10; ++dc) {
                            SCOPED_TRACE(testing::Message()
                                         << name << ", " << width << " x " << height << ", displacement "
                                         << dr << " rows, " << dc << " columns");
                            Rig rig(width, height, Heights::Small, 7);
                            for (int y = 0; y < height; ++y)
                                for (int x = 0; x < width; ++x)
                                    rig.pond.water.m_pHeight0[y * width + x] = rig.model.h0[y * width + x] =
                                        -8 * dc * x - 8 * dr * y;
                            rig.Written();
                            rig.TickWith(*kernels, way, 1, 2);
                            rig.ExpectSame("after a tick");
                            if (HasFatalFailure())
                                return;
                        }
}

// Water that is level in places, at rest or raised or lowered as a whole, beside runs of any slope:
// the SSE2 build's level vectors take a shortcut, which must hold only where a cell equals both its
// right and its lower neighbour, and which must still clear the source's top byte; the other builds
// take no shortcut, and must give the same.
TEST(TickOracle, LevelPatchesMatchThePlainModel) {
    unsigned seed = 9000;
    for (const auto& [name, kernels] : KernelBuilds())
        for (Rig::Way way : {Rig::Way::Passes, Rig::Way::Sweep})
            for (const Size& size : {Size{19, 7}, Size{40, 12}, Size{67, 9}})
                for (Heights kind : {Heights::Small, Heights::Extreme}) {
                    SCOPED_TRACE(testing::Message()
                                 << name << ", " << size.w << " x " << size.h << ", heights " << int(kind));
                    Rig rig(size.w, size.h, kind, seed++);
                    // Runs of 1 to 20 columns over two rows, each level at one height (often 0) or
                    // left as it is.
                    for (int y = 0; y < size.h; y += 2)
                        for (int x = 0; x < size.w;) {
                            const int run = 1 + static_cast<int>(rig.random() % 20);
                            const int pick = static_cast<int>(rig.random() % 3);
                            const std::int32_t level = pick == 0 ? 0 : rig.Height();
                            for (int r = y; r < std::min(size.h, y + 2) && pick < 2; ++r)
                                for (int c = x; c < std::min(size.w, x + run); ++c)
                                    rig.pond.water.m_pHeight0[r * size.w + c] = rig.model.h0[r * size.w + c] =
                                        level;
                            x += run;
                        }
                    rig.Written();
                    for (int page : {0, 1, 0}) {
                        rig.TickWith(*kernels, way, page, 2);
                        rig.ExpectSame("after a tick");
                        if (HasFatalFailure())
                            return;
                    }
                }
}

// A gentle rain like the program's: one drop every 37 ticks and the mouse stirring in between, so that
// the spans grow and narrow through many ticks, on a narrow field and on a wide one.
TEST(TickOracle, LongRainMatchesThePlainModel) {
    for (const Size& size : {Size{97, 61}, Size{301, 40}}) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        Rig rig(size.w, size.h, Heights::Small, 77);
        rig.Calm();
        for (int tick = 0; tick < 400; ++tick) {
            if (tick % 37 == 0) {
                const int x = static_cast<int>(rig.random() % (size.w + 1)),
                          y = static_cast<int>(rig.random() % (size.h + 1));
                rig.pond.water.Splash(x, y, 5, 800, rig.pond.water.m_nPage);
                rig.model.Splash(x, y, 5, 800, rig.model.page);
            }
            if (tick % 5 == 0) {
                const int x = 20 + tick % 50, y = 1 + tick % 60;
                const bool held = tick % 3 == 0;
                rig.Stir(x, y, held ? 10 : 5, held ? 1600 : 50);
            }
            rig.Advance();
            rig.ExpectSame("during the rain");
            if (HasFatalFailure())
                return;
        }
    }
}

// The effect's own calls in any order on water mostly at rest, where the tick works over the rows that
// have spans: a refraction or a wave step on its own spreads the water a row either way, as a tick does.
TEST(TickOracle, AnyOrderOfTheEffectsCallsMatchesThePlainModel) {
    for (const Size& size : {Size{40, 61}, Size{9, 130}}) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        Rig rig(size.w, size.h, Heights::Small, 31);
        rig.Calm();
        rig.Advance();
        for (int call = 0; call < 600; ++call) {
            const int page = static_cast<int>(rig.random() % 2);
            switch (rig.random() % 8) {
            case 0: {
                const int x = static_cast<int>(rig.random() % (size.w + 1)),
                          y = static_cast<int>(rig.random() % (size.h + 1));
                const int r = static_cast<int>(rig.random() % 4);
                rig.pond.water.Splash(x, y, r, 700, page);
                rig.model.Splash(x, y, r, 700, page);
                break;
            }
            case 1:
                rig.pond.water.Propagate(page, 1);
                rig.model.Propagate(page, 1);
                break;
            case 2:
                rig.pond.water.Refract();
                rig.model.Refract();
                break;
            default:
                rig.Advance();
            }
            rig.ExpectSame("after a call");
            if (HasFatalFailure())
                return;
        }
    }
}

// Water at rest but for one raised cell, at every column of the first, second, middle and last
// interior rows, in either map: the spans must cover every cell the raised one feeds and every
// pixel it shades, as the ripple spreads a cell a tick, up to the field's edges.
TEST(TickOracle, OneRaisedCellInWaterAtRestMatchesThePlainModel) {
    constexpr int kWidth = 150, kHeight = 7;
    for (const auto& [name, kernels] : KernelBuilds())
        for (Rig::Way way : {Rig::Way::Passes, Rig::Way::Sweep})
            for (int x = 1; x < kWidth - 1; ++x)
                for (int y : {1, 2, kHeight / 2, kHeight - 2}) {
                    SCOPED_TRACE(testing::Message() << name << ", cell (" << x << ", " << y << ")");
                    Rig rig(kWidth, kHeight, Heights::Small, 4242);
                    rig.Calm();
                    rig.TickWith(*kernels, way, 1, 2); // the spans learn that the water is at rest
                    const int map = (x + y) % 2;
                    const std::int32_t height = rig.Height() | 1;
                    rig.pond.water.Splash(x, y, 1, height, map); // radius 1: the centre alone
                    rig.spans.Splashed(map, x, y, 1);
                    rig.model.Splash(x, y, 1, height, map);
                    for (int page : {0, 1, 0, 1}) {
                        rig.TickWith(*kernels, way, page, 2);
                        rig.ExpectSame("after a tick");
                        if (HasFatalFailure())
                            return;
                    }
                }
}

// Bands of moving water in water at rest: after the first tick the spans shrink to each band and
// its edges, and then grow with the ripples, up to the field's edges.
TEST(TickOracle, BandsOfMovingWaterMatchThePlainModel) {
    constexpr int kWidth = 4200, kHeight = 7;
    struct Band {
        int first, end;
    };
    const Band bands[] = {{0, kWidth}, {1, 33}, {30, 100}, {2000, 2100}, {2040, 4100}, {4090, kWidth}};
    unsigned seed = 600;
    for (const auto& [name, kernels] : KernelBuilds())
        for (Rig::Way way : {Rig::Way::Passes, Rig::Way::Sweep})
            for (const Band& band : bands) {
                SCOPED_TRACE(testing::Message() << name << ", columns " << band.first << " to " << band.end);
                Rig rig(kWidth, kHeight, Heights::Small, seed++);
                rig.Calm();
                for (int y = 0; y < kHeight; ++y)
                    for (int x = band.first; x < band.end; ++x) {
                        const int i = y * kWidth + x;
                        rig.pond.water.m_pHeight0[i] = rig.model.h0[i] = rig.Height();
                        rig.pond.water.m_pHeight1[i] = rig.model.h1[i] = rig.Height();
                    }
                rig.Written();
                for (int page : {0, 1, 0, 1, 0}) {
                    rig.TickWith(*kernels, way, page, 2);
                    rig.ExpectSame("after a tick");
                    if (HasFatalFailure())
                        return;
                }
            }
}

// The tick leaves alone what it drew at rest the tick before; a refraction run on its own in between
// draws the ripples there, and the next tick, with the water back at rest, must draw it at rest again.
TEST(TickOracle, RefractionBetweenTicksIsRedrawnWhenTheWaterIsAtRestAgain) {
    Rig rig(200, 9, Heights::Small, 55);
    rig.Calm();
    for (int k = 0; k < 2; ++k) {
        rig.Advance();
    }
    rig.Stir(100, 4, 4, 900);
    rig.pond.water.Refract();
    rig.model.Refract();
    rig.ExpectSame("after the refraction");
    rig.Stir(100, 4, 4, -900);
    rig.Advance();
    rig.ExpectSame("after the tick at rest");
}

// Once the water has been at rest for a tick, the tick draws nothing: what shows then comes from
// elsewhere. A surface attached again, or an output scribbled on and the field told, must still
// be drawn at rest by the next tick, even when a wave step alone comes first and finds no water moving.
TEST(TickOracle, AnOutputDrawnElsewhereIsRedrawnAtRest) {
    const struct {
        const char* name;
        bool attachAgain;
        bool stepFirst;
    } cases[] = {{"attached again", true, false},
                 {"attached again, a step first", true, true},
                 {"scribbled on", false, false},
                 {"scribbled on, a step first", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(40, 12, Heights::Small, 808);
        rig.Calm();
        rig.Stir(20, 6, 4, 900);
        for (int tick = 0; tick < 4; ++tick)
            rig.Advance();
        rig.Calm();
        rig.Advance(); // the ripples' pixels put back: the spans now say nothing is drawn
        rig.Advance();
        rig.ExpectSame("at rest");
        for (std::size_t i = 0; i < rig.model.out.size(); ++i)
            rig.pond.renderer.m_pOutput[i] = rig.model.out[i] = static_cast<std::uint32_t>(rig.random());
        if (c.attachAgain) {
            rig.pond.water.AttachSurface(&rig.pond.renderer);
            rig.model.page = 0;
        } else {
            rig.pond.water.NoteWrittenElsewhere();
        }
        if (c.stepFirst) { // into the map the refraction reads, which it finds at rest
            rig.pond.water.Propagate(0, 2);
            rig.model.Propagate(0, 2);
        }
        rig.Advance();
        rig.ExpectSame("after the next tick");
    }
}

} // namespace

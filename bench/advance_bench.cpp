// One tick of the effect (Refract + Propagate) at the banner's size and at common screen sizes, in time
// per pixel, beside a loop that only moves the bytes a tick has to move: the floor a tick can approach.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "atl/Image.h"
#include "surface/Renderer.h"
#include "water/RowKernels.h"
#include "water/WaterEffect.h"

namespace {

// A picture under water that keeps moving: drops at the banner's rate per area (one per 37 ticks on
// 468 x 64 pixels), each tick, so the field looks the same however many ticks are timed.
struct Scene {
    CImage image;
    CRenderer renderer;
    CWaterEffect water;
    std::mt19937 random{42};
    int width, height;
    double dropsPerTick, owed = 0;

    Scene(int w, int h) : width(w), height(h), dropsPerTick(double(w) * h / (468.0 * 64 * 37)) {
        image.Create(w, h, 32);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(image.GetBits()) +
                                                         static_cast<std::ptrdiff_t>(y) * image.GetPitch());
            for (int x = 0; x < w; ++x)
                row[x] = static_cast<std::uint32_t>(random()) & 0xFFFFFF;
        }
        renderer.Build(image, nullptr);
        water.AttachSurface(&renderer);
        for (int k = 0; k < 60; ++k)
            Tick();
    }
    void Rain() {
        for (owed += dropsPerTick; owed >= 1; owed -= 1)
            water.Splash(static_cast<int>(random() % (width + 1)), static_cast<int>(random() % (height + 1)),
                         5, 800, water.m_nPage);
    }
    void Tick() {
        Rain();
        water.Advance();
    }
};

void SetCounters(benchmark::State& state, std::int64_t pixels) {
    // Seconds per pixel per tick, printed with an SI prefix (n = nanoseconds).
    state.counters["per_px"] = benchmark::Counter(
        double(pixels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(state.iterations() * pixels * 24);
}

void BM_Advance(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        scene.Tick();
        benchmark::ClobberMemory();
    }
    SetCounters(state, state.range(0) * state.range(1));
}

// The same tick with the portable build of the row kernels, as a CPU without AVX2 runs it.
void BM_AdvancePortable(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const water::RowKernels& kernels = water::PortableKernels();
    CWaterEffect& water = scene.water;
    auto* h0 = reinterpret_cast<std::uint32_t*>(water.m_pHeight0);
    auto* h1 = reinterpret_cast<std::uint32_t*>(water.m_pHeight1);
    for (auto _ : state) {
        scene.Rain();
        kernels.RefractField(h0, water.m_pSource, water.m_pOutput, water.m_nWidth, water.m_nHeight);
        std::uint32_t* t = water.m_nPage == 0 ? h0 : h1;
        const std::uint32_t* s = water.m_nPage == 0 ? h1 : h0;
        kernels.WaveField(t, s, water.m_nWidth, water.m_nHeight, water.m_nDampShift);
        water.m_nPage = 1 - water.m_nPage;
        benchmark::ClobberMemory();
    }
    SetCounters(state, state.range(0) * state.range(1));
}

// The streams of a tick and nothing else, 24 bytes a pixel: the first map, the second map and the
// source read, the output and the map of the page written.
void BM_MemoryBaseline(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0) * state.range(1));
    std::vector<std::uint32_t> h0(n, 1), h1(n, 2), src(n, 3), out(n, 4);
    int page = 0;
    for (auto _ : state) {
        std::uint32_t* t = page ? h1.data() : h0.data();
        const std::uint32_t* s = page ? h0.data() : h1.data();
        const std::uint32_t* a = h0.data();
        const std::uint32_t* p = src.data();
        std::uint32_t* o = out.data();
        for (std::size_t i = 0; i < n; ++i) {
            o[i] = p[i] ^ a[i];
            t[i] += s[i];
        }
        benchmark::ClobberMemory();
        page ^= 1;
    }
    SetCounters(state, state.range(0) * state.range(1));
}

// The two passes on their own, on a moving field.
void BM_Refract(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        scene.water.Refract();
        benchmark::ClobberMemory();
    }
    SetCounters(state, state.range(0) * state.range(1));
}

void BM_Propagate(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int page = 0;
    for (auto _ : state) {
        scene.water.Propagate(page, scene.water.m_nDampShift);
        page ^= 1;
        benchmark::ClobberMemory();
    }
    SetCounters(state, state.range(0) * state.range(1));
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({468, 64})
        ->Args({1024, 768})
        ->Args({1920, 1080})
        ->Args({3840, 2160})
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_Advance)->Apply(Sizes);
BENCHMARK(BM_AdvancePortable)->Apply(Sizes);
BENCHMARK(BM_MemoryBaseline)->Apply(Sizes);
BENCHMARK(BM_Refract)->Apply(Sizes);
BENCHMARK(BM_Propagate)->Apply(Sizes);
BENCHMARK_MAIN();

// One tick of the effect at the banner's size and at common screen sizes, in time per pixel: the fused
// sweep (as Advance runs it, and with each kind of output store), the same kernels in two passes, the
// portable build, the straightforward tick the tests hold it to, and beside them loops that only move
// the bytes a tick has to move: all of them where the water moves everywhere, the two maps where it
// is at rest.
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "atl/Image.h"
#include "Renderer.h"
#include "tick_oracle.h"
#include "RowKernels.h"
#include "WaterEffect.h"

namespace {

// A picture under rain: drops at a given rate each tick, so the field looks the same however many
// ticks are timed.
struct Scene {
    CImage image;
    CRenderer renderer;
    CWaterEffect water;
    std::mt19937 random{42};
    int width, height;
    double dropsPerTick, owed = 0;

    Scene(int w, int h, double drops) : width(w), height(h), dropsPerTick(drops) {
        image.Create(w, h, 32);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(image.GetBits()) +
                                                         static_cast<std::ptrdiff_t>(y) * image.GetPitch());
            for (int x = 0; x < w; ++x)
                row[x] = static_cast<std::uint32_t>(random()) & 0xFFFFFF;
        }
        renderer.Build(image, nullptr);
        water.AttachSurface(&renderer);
        for (int k = 0; k < 60; ++k) {
            Rain();
            water.Advance();
        }
    }
    void Rain() {
        for (owed += dropsPerTick; owed >= 1; owed -= 1)
            water.Splash(static_cast<int>(random() % (width + 1)), static_cast<int>(random() % (height + 1)),
                         5, 800, water.m_nPage);
    }
    // Drops at the banner's rate per area (one per 37 ticks on 468 x 64 pixels), times `storm`. At the
    // banner's rate about one stretch of the sweep in eight moves at any tick; 30 times that leaves
    // hardly any at rest.
    Scene(int w, int h, int storm = 1) : Scene(w, h, storm * double(w) * h / (468.0 * 64 * 37)) {}
    std::uint32_t* H0() { return reinterpret_cast<std::uint32_t*>(water.m_pHeight0); }
    std::uint32_t* H1() { return reinterpret_cast<std::uint32_t*>(water.m_pHeight1); }
};

// Bytes a fused tick must move at the least, per pixel, where the water moves: both maps and the source
// read, one map and the output written. Where it is at rest, only the two maps are read.
constexpr std::int64_t kTickBytes = 20, kTickBytesAtRest = 8;

void SetCounters(benchmark::State& state, std::int64_t bytesPerPixel = kTickBytes) {
    const std::int64_t pixels = state.range(0) * state.range(1);
    // Seconds per pixel per tick, printed with an SI prefix (n = nanoseconds).
    state.counters["per_px"] = benchmark::Counter(
        double(pixels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(state.iterations() * pixels * bytesPerPixel);
}

// The tick as the program runs it: the fused sweep with the widest build, stores through the caches.
void BM_Advance(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        scene.Rain();
        scene.water.Advance();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// The tick where the water moves everywhere: the sweep passes over no stretch at rest.
void BM_AdvanceStormy(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 30);
    for (auto _ : state) {
        scene.Rain();
        scene.water.Advance();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// The tick under the program's rain, one drop every 1.5 s whatever the size, so most of the water is
// calm, and at the hardest start that the 40 ms of other work between the program's ticks could leave
// it: each tick here starts after writing over a buffer larger than the last-level cache.
void BM_AdvanceCold(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 40.0 / 1500.0);
    std::vector<std::uint32_t> elsewhere(std::size_t{48} << 20 >> 2);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t k = 0; k < elsewhere.size(); k += 16)
            elsewhere[k] += 1;
        benchmark::DoNotOptimize(elsewhere.data());
        state.ResumeTiming();
        scene.Rain();
        scene.water.Advance();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// The fused sweep of a given build, with the output stores forced one way.
template <water::OutputStores Stores>
void FusedTick(benchmark::State& state, const water::RowKernels& kernels) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CWaterEffect& water = scene.water;
    std::vector<std::uint64_t> shown(water::ShownWordCount(water.m_nWidth, water.m_nHeight));
    for (auto _ : state) {
        scene.Rain();
        kernels.Tick(scene.H0(), scene.H1(), water.m_pSource, water.m_pOutput, water.m_nWidth,
                     water.m_nHeight, water.m_nPage, water.m_nDampShift, Stores, shown.data());
        water.m_nPage = 1 - water.m_nPage;
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}
void BM_FusedStreamed(benchmark::State& state) {
    FusedTick<water::OutputStores::Streamed>(state, water::ActiveKernels());
}

// The portable build (SSE2), as a CPU without AVX2 runs the tick.
void BM_AdvancePortable(benchmark::State& state) {
    FusedTick<water::OutputStores::Cached>(state, water::PortableKernels());
}

// The tick as it ran before the sweep was fused: the same kernels, the refraction over the whole
// field and then the wave step over it.
void BM_TwoPasses(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const water::RowKernels& kernels = water::ActiveKernels();
    CWaterEffect& water = scene.water;
    for (auto _ : state) {
        scene.Rain();
        kernels.RefractField(scene.H0(), water.m_pSource, water.m_pOutput, water.m_nWidth, water.m_nHeight);
        kernels.WaveField(water.m_nPage == 0 ? scene.H0() : scene.H1(),
                          water.m_nPage == 0 ? scene.H1() : scene.H0(), water.m_nWidth, water.m_nHeight,
                          water.m_nDampShift);
        water.m_nPage = 1 - water.m_nPage;
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// The plain model the tests check the tick against, on the same moving field.
void BM_Straightforward(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const CWaterEffect& water = scene.water;
    const std::size_t n = static_cast<std::size_t>(water.m_nWidth) * water.m_nHeight;
    oracle::Field model;
    model.width = water.m_nWidth;
    model.height = water.m_nHeight;
    model.page = water.m_nPage;
    model.h0.assign(water.m_pHeight0, water.m_pHeight0 + n);
    model.h1.assign(water.m_pHeight1, water.m_pHeight1 + n);
    model.src.assign(water.m_pSource, water.m_pSource + n);
    model.out.assign(water.m_pOutput, water.m_pOutput + n);
    std::mt19937 random{42};
    double owed = 0;
    for (auto _ : state) {
        for (owed += scene.dropsPerTick; owed >= 1; owed -= 1)
            model.Splash(static_cast<int>(random() % (model.width + 1)),
                         static_cast<int>(random() % (model.height + 1)), 5, 800, model.page);
        model.Advance();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// The streams of a tick and nothing else: h0, h1 and the source read, the map of the page and the
// output written, eight pixels at a time with the same vectors as the tick.
template <bool Streamed>
__attribute__((target("avx2"))) void MoveTickBytesAvx2(const std::uint32_t* h0, const std::uint32_t* h1,
                                                       std::uint32_t* t, const std::uint32_t* src,
                                                       std::uint32_t* out, std::size_t n) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0 + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1 + i));
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), _mm256_add_epi32(a, b));
        if constexpr (Streamed)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), _mm256_xor_si256(p, a));
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_xor_si256(p, a));
    }
    if constexpr (Streamed)
        _mm_sfence();
}

// A word array aligned for the streamed stores, which take whole aligned vectors.
struct AlignedWords {
    std::unique_ptr<std::uint32_t, decltype(&std::free)> words;
    AlignedWords(std::size_t n, std::uint32_t value)
        : words(static_cast<std::uint32_t*>(std::aligned_alloc(64, (n * 4 + 63) / 64 * 64)), &std::free) {
        std::fill_n(words.get(), n, value);
    }
    std::uint32_t* get() const { return words.get(); }
};

template <bool Streamed> void MemoryBaseline(benchmark::State& state) {
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("the baseline moves its bytes with AVX2");
        return;
    }
    const std::size_t n = static_cast<std::size_t>(state.range(0) * state.range(1));
    const AlignedWords h0(n, 1), h1(n, 2), src(n, 3), out(n, 4);
    int page = 0;
    for (auto _ : state) {
        MoveTickBytesAvx2<Streamed>(h0.get(), h1.get(), page ? h1.get() : h0.get(), src.get(), out.get(), n);
        benchmark::ClobberMemory();
        page ^= 1;
    }
    SetCounters(state);
}
// What a tick over water at rest must read: the two maps, and nothing written.
__attribute__((target("avx2"))) void ReadMapsAvx2(const std::uint32_t* h0, const std::uint32_t* h1,
                                                  std::size_t n) {
    __m256i any = _mm256_setzero_si256();
    for (std::size_t i = 0; i + 8 <= n; i += 8)
        any = _mm256_or_si256(any,
                              _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0 + i)),
                                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1 + i))));
    benchmark::DoNotOptimize(any);
}
void BM_MemoryBaselineAtRest(benchmark::State& state) {
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("the baseline reads with AVX2");
        return;
    }
    const std::size_t n = static_cast<std::size_t>(state.range(0) * state.range(1));
    const AlignedWords h0(n, 0), h1(n, 0);
    for (auto _ : state) {
        ReadMapsAvx2(h0.get(), h1.get(), n);
        benchmark::ClobberMemory();
    }
    SetCounters(state, kTickBytesAtRest);
}

void BM_MemoryBaseline(benchmark::State& state) {
    MemoryBaseline<false>(state);
}
void BM_MemoryBaselineStreamed(benchmark::State& state) {
    MemoryBaseline<true>(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({468, 64})
        ->Args({1024, 768})
        ->Args({1920, 1080})
        ->Args({3840, 2160})
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_MemoryBaseline)->Apply(Sizes);
BENCHMARK(BM_MemoryBaselineStreamed)->Apply(Sizes);
BENCHMARK(BM_MemoryBaselineAtRest)->Apply(Sizes);
BENCHMARK(BM_Advance)->Apply(Sizes);
BENCHMARK(BM_AdvanceStormy)->Apply(Sizes);
BENCHMARK(BM_AdvanceCold)->Apply(Sizes)->Iterations(100);
BENCHMARK(BM_FusedStreamed)->Apply(Sizes);
BENCHMARK(BM_TwoPasses)->Apply(Sizes);
BENCHMARK(BM_AdvancePortable)->Apply(Sizes);
BENCHMARK(BM_Straightforward)->Apply(Sizes);
BENCHMARK_MAIN();

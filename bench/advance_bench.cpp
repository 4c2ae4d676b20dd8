// One tick of the effect at the banner's size and at common screen sizes (Linux build, Google
// Benchmark): as the program runs it in each weather of tick_cases.h, at the hardest start the
// program's 40 ms between ticks could leave it, with each build of the row kernels, and the
// straightforward tick the tests hold it to; beside them the memory baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tick_cases.h"
#include "tick_oracle.h"
#include "RowKernels.h"
#include "Sweep.h"

namespace {

using tick_cases::Scene;
using tick_cases::Size;
using tick_cases::Weather;

Size SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void SetCounters(benchmark::State& state) {
    const std::int64_t pixels = state.range(0) * state.range(1);
    // Seconds per pixel per tick, printed with an SI prefix (n = nanoseconds).
    state.counters["per_px"] = benchmark::Counter(
        double(pixels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(state.iterations() * pixels * tick_cases::kTickBytes);
}

void BM_MemoryBaseline(benchmark::State& state) {
    if (!tick_cases::MemoryBaseline::Runs()) {
        state.SkipWithError("the baseline moves its bytes with AVX2");
        return;
    }
    tick_cases::MemoryBaseline baseline(SizeOf(state));
    for (auto _ : state) {
        baseline.Tick();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// The tick as the program runs it.
template <Weather W> void BM_Advance(benchmark::State& state) {
    Scene scene(SizeOf(state), W);
    for (auto _ : state) {
        scene.Tick();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}
void BM_AdvanceProgram(benchmark::State& state) {
    BM_Advance<Weather::Program>(state);
}
void BM_AdvanceStormy(benchmark::State& state) {
    BM_Advance<Weather::Stormy>(state);
}
void BM_AdvanceAtRest(benchmark::State& state) {
    BM_Advance<Weather::AtRest>(state);
}

// The program's weather, each tick after writing over a buffer larger than the last-level cache.
void BM_AdvanceCold(benchmark::State& state) {
    Scene scene(SizeOf(state), Weather::Program);
    std::vector<std::uint32_t> elsewhere(std::size_t{48} << 20 >> 2);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t k = 0; k < elsewhere.size(); k += 16)
            elsewhere[k] += 1;
        benchmark::DoNotOptimize(elsewhere.data());
        state.ResumeTiming();
        scene.Tick();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// Stormy water swept with a given build of the kernels, over spans of its own.
void StormyWith(benchmark::State& state, const water::RowKernels* kernels) {
    if (!kernels) {
        state.SkipWithError("the processor does not run this build");
        return;
    }
    const Size size = SizeOf(state);
    Scene scene(size, Weather::Stormy);
    CWaterEffect& water = scene.water;
    water::FieldSpans spans;
    spans.Reset(size.width, size.height);
    spans.AllMayMove();
    const water::Field field{{reinterpret_cast<std::uint32_t*>(water.m_pHeight0),
                              reinterpret_cast<std::uint32_t*>(water.m_pHeight1)},
                             water.m_pSource,
                             water.m_pOutput,
                             size.width,
                             size.height,
                             &spans};
    std::mt19937 random{7};
    double owed = 0;
    for (auto _ : state) {
        for (owed += tick_cases::DropsPerTick(Weather::Stormy, size); owed >= 1; owed -= 1) {
            const int x = static_cast<int>(random() % (size.width + 1));
            const int y = static_cast<int>(random() % (size.height + 1));
            water.Splash(x, y, 5, 800, water.m_nPage);
            spans.Splashed(water.m_nPage, x, y, 5);
        }
        water::Sweep(*kernels, field).Tick(water.m_nPage, water.m_nDampShift);
        water.m_nPage = 1 - water.m_nPage;
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}
void BM_StormyPlain(benchmark::State& state) {
    StormyWith(state, &water::PlainKernels());
}
void BM_StormySse2(benchmark::State& state) {
    StormyWith(state, water::Sse2Kernels());
}
void BM_StormyAvx2(benchmark::State& state) {
    StormyWith(state, water::Avx2Kernels());
}

// The plain model the tests check the tick against, on stormy water.
void BM_Straightforward(benchmark::State& state) {
    Scene scene(SizeOf(state), Weather::Stormy);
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
        for (owed += tick_cases::DropsPerTick(Weather::Stormy, SizeOf(state)); owed >= 1; owed -= 1)
            model.Splash(static_cast<int>(random() % (model.width + 1)),
                         static_cast<int>(random() % (model.height + 1)), 5, 800, model.page);
        model.Advance();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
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
BENCHMARK(BM_AdvanceProgram)->Apply(Sizes);
BENCHMARK(BM_AdvanceStormy)->Apply(Sizes);
BENCHMARK(BM_AdvanceAtRest)->Apply(Sizes);
BENCHMARK(BM_AdvanceCold)->Apply(Sizes)->Iterations(100);
BENCHMARK(BM_StormyPlain)->Apply(Sizes);
BENCHMARK(BM_StormySse2)->Apply(Sizes);
BENCHMARK(BM_StormyAvx2)->Apply(Sizes);
BENCHMARK(BM_Straightforward)->Apply(Sizes);
BENCHMARK_MAIN();

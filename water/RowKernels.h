// The loops a tick runs over a piece of one row, over height cells seen as unsigned 32-bit words that
// hold two's complement values. Each exists in a plain build, for any processor, and on x86 in an SSE2
// and an AVX2 build, which the tick takes when the processor reports them; all three give the same
// results bit for bit. Which rows and columns a tick runs them over is water/Sweep.h's affair.
#pragma once

#include <cstdint>

namespace water {

struct RowKernels {
    // The wave step for `count` cells of a row: each becomes v - floor(v / 2^shift), where
    // v = floor(sum / 4) - its old value and sum is that of its eight neighbours in the other map, whose
    // rows above, level and below are up, mid and down (each pointing at the row's first cell here).
    // 0 <= shift < 32.
    void (*waveRow)(std::uint32_t* t, const std::uint32_t* up, const std::uint32_t* mid,
                    const std::uint32_t* down, int count, int shift);
    // The refraction for `count` pixels from flat index i0 of a field w wide holding n cells: each takes
    // the source pixel displaced by floor(slope / 8) both ways, shaded by the horizontal slope, or keeps
    // its value when the displaced index falls outside 1 .. n - 1.
    void (*refractRow)(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out, std::uint32_t i0,
                       int count, std::uint32_t w, std::uint32_t n);
    // refractRow for `count` pixels from i0 and waveRow for `count` cells from t. The AVX2 build runs
    // both in one loop, so that the wave step's arithmetic fills the refraction's waits for its
    // samples. The cells stepped must be none that the refraction reads: the tick steps the row above
    // the one it refracts.
    void (*refractAndStepRow)(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                              std::uint32_t i0, std::uint32_t w, std::uint32_t n, std::uint32_t* t,
                              const std::uint32_t* up, const std::uint32_t* mid, const std::uint32_t* down,
                              int shift, int count);
    // The refraction of `count` pixels under water at rest: each becomes the source's with its top byte
    // cleared.
    void (*restingRow)(const std::uint32_t* src, std::uint32_t* out, int count);
    // Asks for the cache lines of `count` pixels from p ahead of their use, where the build has a
    // prefetch instruction (on x86 from SSE on).
    void (*prefetchRow)(const std::uint32_t* p, int count);
};

const RowKernels& PlainKernels();
const RowKernels* Sse2Kernels(); // null when the build or the processor has no SSE2
const RowKernels* Avx2Kernels(); // null when the build or the processor has no AVX2
// The widest build the processor runs.
const RowKernels& ActiveKernels();

} // namespace water

// The loop bodies every build of the row kernels shares, inlined into each, and the builds themselves.
// Private to water/: the height field reaches them through RowKernels.h.
#pragma once

#include <algorithm>
#include <cstdint>

#include "RowKernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define WATER_HAVE_AVX2_BUILD 1
#endif

namespace water {

// Floor of v / 2^k for a cell holding a two's complement value.
[[gnu::always_inline]] inline std::uint32_t FloorShift(std::uint32_t v, int k) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v) >> k);
}

// Written for the auto-vectoriser: unsigned lanes, so that sums and differences wrap without UB.
[[gnu::always_inline]] inline void WaveRowLoop(std::uint32_t* __restrict t,
                                               const std::uint32_t* __restrict up,
                                               const std::uint32_t* __restrict mid,
                                               const std::uint32_t* __restrict down, int count, int shift) {
    for (int k = 0; k < count; ++k) {
        const std::uint32_t sum =
            up[k - 1] + up[k] + up[k + 1] + mid[k - 1] + mid[k + 1] + down[k - 1] + down[k] + down[k + 1];
        const std::uint32_t v = FloorShift(sum, 2) - t[k];
        t[k] = v - FloorShift(v, shift);
    }
}

// One pixel of the refraction at flat index i: the source pixel displaced by floor(slope / 8) both ways,
// each channel less the horizontal slope and clamped; kept as it is when the sample falls outside
// 1 .. n - 1. The vector builds run this for the pixels a whole vector does not cover.
[[gnu::always_inline]] inline void RefractPixel(const std::uint32_t* h, const std::uint32_t* src,
                                                std::uint32_t* out, std::uint32_t i, std::uint32_t w,
                                                std::uint32_t n) {
    const std::uint32_t dx = h[i] - h[i + 1], dy = h[i] - h[i + w];
    const std::uint32_t s = i + FloorShift(dy, 3) * w + FloorShift(dx, 3);
    // s, read as signed, must lie in 1 .. n - 1, which n < 2^31 makes an unsigned test.
    if (s - 1 >= n - 1)
        return;
    const std::int32_t t = std::clamp(static_cast<std::int32_t>(dx), -255, 255);
    const std::uint32_t p = src[s];
    std::uint32_t word = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int32_t c = static_cast<std::int32_t>((p >> shift) & 0xFF) - t;
        word |= static_cast<std::uint32_t>(std::clamp(c, 0, 255)) << shift;
    }
    out[i] = word;
}

[[gnu::always_inline]] inline void RefractRowLoop(const std::uint32_t* h, const std::uint32_t* src,
                                                  std::uint32_t* out, std::uint32_t i0, int count,
                                                  std::uint32_t w, std::uint32_t n) {
    for (int k = 0; k < count; ++k)
        RefractPixel(h, src, out, i0 + static_cast<std::uint32_t>(k), w, n);
}

// Whether any of the cells first .. end - 1 holds other than 0, one cell at a time: the survey of the
// build for targets without vectors, and every build's way with a last stretch shorter than the rest.
[[gnu::always_inline]] inline bool CellsMove(const std::uint32_t* row, int first, int end) {
    std::uint32_t any = 0;
    for (int k = first; k < end; ++k)
        any |= row[k];
    return any != 0;
}

// Whether each of two stretches, p and q, moves: the `stretch` cells from each and the two after them.
struct StretchPair {
    bool first, second;
};

// The frame of every build's survey: which cells each stretch reads, and where its bits go. A whole
// stretch of both maps goes through wholePair(row0 + first, row1 + first, stretch), which reads the
// two in step (faster, measured in the tick and in the program, than a row of one map and then the
// other's); a last, shorter stretch through CellsMove.
template <class WholePairFn>
[[gnu::always_inline]] inline bool SurveyRowWith(const std::uint32_t* row0, const std::uint32_t* row1,
                                                 int interior, int stretch, std::uint64_t* moving0,
                                                 std::uint64_t* moving1, WholePairFn wholePair) {
    std::uint64_t any = 0;
    for (int a = 0, c = 0; a < interior; a += stretch, ++c) {
        if (c % 64 == 0)
            moving0[c / 64] = moving1[c / 64] = 0;
        const StretchPair moves = a + stretch <= interior ? wholePair(row0 + a, row1 + a, stretch)
                                                          : StretchPair{CellsMove(row0, a, interior + 2),
                                                                        CellsMove(row1, a, interior + 2)};
        moving0[c / 64] |= std::uint64_t{moves.first} << (c % 64);
        moving1[c / 64] |= std::uint64_t{moves.second} << (c % 64);
        any |= std::uint64_t{moves.first} | std::uint64_t{moves.second};
    }
    return any != 0;
}

// The pixel of water at rest, not stored when the output holds it already. The vector builds run this
// for the pixels a whole vector does not cover.
[[gnu::always_inline]] inline void RestingPixel(const std::uint32_t* src, std::uint32_t* out, int k) {
    const std::uint32_t word = src[k] & 0x00FFFFFFu;
    if (out[k] != word)
        out[k] = word;
}

// The tables of each build: SSE2 vectors where the target has them (every x86-64), plain loops
// elsewhere; AVX2 on x86-64 for the CPUs that run it.
extern const RowKernels kPortableKernels;
#ifdef WATER_HAVE_AVX2_BUILD
extern const RowKernels kAvx2Kernels;
#endif

} // namespace water

// The loop bodies every build of the row kernels shares, inlined into each, and the tables of the
// builds. Private to water/: the tick reaches them through RowKernels.h.
#pragma once

#include <algorithm>
#include <cstdint>

#include "RowKernels.h"

// The vector builds: x86, 64- or 32-bit, with compilers that build a function for a chosen instruction
// set and report the processor's.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define WATER_HAVE_X86_BUILDS 1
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

[[gnu::always_inline]] inline void RestingRowLoop(const std::uint32_t* __restrict src,
                                                  std::uint32_t* __restrict out, int count) {
    for (int k = 0; k < count; ++k)
        out[k] = src[k] & 0x00FFFFFFu;
}

[[gnu::always_inline]] inline void PrefetchRowLoop(const std::uint32_t* p, int count) {
    constexpr int kCellsPerLine = 16;
    for (int k = 0; k < count; k += kCellsPerLine)
        __builtin_prefetch(p + k);
}

extern const RowKernels kPlainKernels;
#ifdef WATER_HAVE_X86_BUILDS
extern const RowKernels kSse2Kernels;
extern const RowKernels kAvx2Kernels;
#endif

} // namespace water

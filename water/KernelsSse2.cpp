// The SSE2 build of the row kernels, four pixels to a vector: every x86-64 processor runs it, and on
// 32-bit x86 the processors that report SSE2, for which each function here is built (the 32-bit
// build's own code assumes no more than a Pentium Pro).
#include "RowBodies.h"

#ifdef WATER_HAVE_X86_BUILDS

#include <emmintrin.h>

#include <cstdint>

#define SSE2 [[gnu::target("sse2")]]

namespace water {

namespace {

SSE2 void WaveRowSse2(std::uint32_t* t, const std::uint32_t* up, const std::uint32_t* mid,
                      const std::uint32_t* down, int count, int shift) {
    WaveRowLoop(t, up, mid, down, count, shift);
}

// The low 32 bits of each lane's product: SSE2 multiplies only the even lanes, into 64 bits.
SSE2 [[gnu::always_inline]] inline __m128i MultiplyLow(__m128i a, __m128i b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

SSE2 [[gnu::always_inline]] inline __m128i Word(const std::uint32_t* src, std::uint32_t at) {
    return _mm_cvtsi32_si128(static_cast<int>(src[at]));
}

// src at each lane's index, loaded one by one: on x86-64 the indices leave the vector two at a time.
SSE2 [[gnu::always_inline]] inline __m128i Sample(const std::uint32_t* src, __m128i at) {
#ifdef __x86_64__
    const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(at));
    const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(at, at)));
    const auto a = static_cast<std::uint32_t>(low), b = static_cast<std::uint32_t>(low >> 32);
    const auto c = static_cast<std::uint32_t>(high), d = static_cast<std::uint32_t>(high >> 32);
#else
    const auto a = static_cast<std::uint32_t>(_mm_cvtsi128_si32(at));
    const auto b = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 1)));
    const auto c = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 2)));
    const auto d = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 3)));
#endif
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(Word(src, a), Word(src, b)),
                              _mm_unpacklo_epi32(Word(src, c), Word(src, d)));
}

// Bytes 0 .. 3 of v, each repeated through the 32-bit lane of its pixel.
SSE2 [[gnu::always_inline]] inline __m128i SpreadBytes(__m128i v) {
    const __m128i pairs = _mm_unpacklo_epi8(v, v);
    return _mm_unpacklo_epi16(pairs, pairs);
}

SSE2 [[gnu::always_inline]] inline __m128i Load(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Each lane of `yes` where `mask` is all ones, of `no` where it is 0.
SSE2 [[gnu::always_inline]] inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// A pixel's shading is one amount added to its three channels and one taken away, each saturating at
// the channel's ends: the slope clamped to +-255, as a darkening when positive, else a lightening.
SSE2 void RefractRowSse2(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                         std::uint32_t i0, int count, std::uint32_t w, std::uint32_t n) {
    int k = 0;
    const __m128i width = _mm_set1_epi32(static_cast<int>(w));
    const __m128i one = _mm_set1_epi32(1), signBit = _mm_set1_epi32(INT32_MIN);
    // s - 1 < n - 1 unsigned, compared as signed with both sides' sign bits flipped.
    const __m128i lastFlipped = _mm_set1_epi32(static_cast<int>((n - 1) ^ 0x80000000u));
    const __m128i limit = _mm_set1_epi16(255), negativeLimit = _mm_set1_epi16(-255);
    const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    for (; k + 4 <= count; k += 4) {
        const std::uint32_t i = i0 + static_cast<std::uint32_t>(k);
        const __m128i here = Load(h + i), next = Load(h + i + 1), below = Load(h + i + w);
        auto* o = reinterpret_cast<__m128i*>(out + i);
        // Level water, each cell equal to its right and lower neighbours, neither displaces nor shades:
        // the four pixels are the source's own, which lie inside as the interior does.
        const __m128i level = _mm_and_si128(_mm_cmpeq_epi32(here, next), _mm_cmpeq_epi32(here, below));
        if (_mm_movemask_epi8(level) == 0xFFFF) {
            _mm_storeu_si128(o, _mm_and_si128(Load(src + i), colour));
            continue;
        }
        const __m128i dx = _mm_sub_epi32(here, next), dy = _mm_sub_epi32(here, below);
        const __m128i columns = _mm_srai_epi32(dx, 3), rows = _mm_srai_epi32(dy, 3);
        __m128i sample, inside;
        bool whole;
        // Faint ripples, as the waves leave behind them, move each sample by at most one column back and
        // one row up (columns and rows are 0 or -1, all bits set): the four candidates are then vectors
        // loaded whole, and every sample lies inside once the first pixel is past index w + 1.
        const __m128i faint = _mm_and_si128(_mm_cmpeq_epi32(columns, _mm_srai_epi32(columns, 31)),
                                            _mm_cmpeq_epi32(rows, _mm_srai_epi32(rows, 31)));
        const __m128i displacement = _mm_add_epi32(MultiplyLow(rows, width), columns);
        // Where the water is calm the four pixels share one displacement, and their samples lie side by
        // side: then they are all inside when the first is at 1 or more and the last at n - 1 or less.
        const std::uint32_t first = i + static_cast<std::uint32_t>(_mm_cvtsi128_si32(displacement));
        if (_mm_movemask_epi8(faint) == 0xFFFF && i >= w + 2) {
            const std::uint32_t* above = src + i - w;
            const __m128i sameRow = Select(columns, Load(src + i - 1), Load(src + i));
            const __m128i rowAbove = Select(columns, Load(above - 1), Load(above));
            sample = Select(rows, rowAbove, sameRow);
            inside = _mm_cmpeq_epi32(zero, zero);
            whole = true;
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(displacement, _mm_shuffle_epi32(displacement, 0))) ==
                       0xFFFF &&
                   first - 1 < n - 4) {
            sample = Load(src + first);
            inside = _mm_cmpeq_epi32(zero, zero);
            whole = true;
        } else {
            const __m128i s =
                _mm_add_epi32(_mm_add_epi32(_mm_set1_epi32(static_cast<int>(i)), lanes), displacement);
            inside = _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(s, one), signBit), lastFlipped);
            sample = Sample(src, _mm_and_si128(s, inside));
            whole = _mm_movemask_epi8(inside) == 0xFFFF;
        }
        // The slope, saturated to 16 bits on the way and then to +-255.
        const __m128i t = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(dx, dx), negativeLimit), limit);
        const __m128i darken = _mm_max_epi16(t, zero), lighten = _mm_max_epi16(_mm_sub_epi16(zero, t), zero);
        const __m128i lit = _mm_adds_epu8(sample, SpreadBytes(_mm_packus_epi16(lighten, lighten)));
        __m128i result =
            _mm_and_si128(_mm_subs_epu8(lit, SpreadBytes(_mm_packus_epi16(darken, darken))), colour);
        if (!whole)
            result = Select(inside, result, _mm_loadu_si128(o));
        _mm_storeu_si128(o, result);
    }
    for (; k < count; ++k)
        RefractPixel(h, src, out, i0 + static_cast<std::uint32_t>(k), w, n);
}

// The two loops one after the other: SSE2's refraction branches on the water's shape, and has few
// waits to fill.
SSE2 void RefractAndStepRowSse2(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                                std::uint32_t i0, std::uint32_t w, std::uint32_t n, std::uint32_t* t,
                                const std::uint32_t* up, const std::uint32_t* mid, const std::uint32_t* down,
                                int shift, int count) {
    RefractRowSse2(h, src, out, i0, count, w, n);
    WaveRowSse2(t, up, mid, down, count, shift);
}

SSE2 void RestingRowSse2(const std::uint32_t* src, std::uint32_t* out, int count) {
    RestingRowLoop(src, out, count);
}

SSE2 void PrefetchRowSse2(const std::uint32_t* p, int count) {
    PrefetchRowLoop(p, count);
}

} // namespace

const RowKernels kSse2Kernels{WaveRowSse2, RefractRowSse2, RefractAndStepRowSse2, RestingRowSse2,
                              PrefetchRowSse2};

} // namespace water

#endif

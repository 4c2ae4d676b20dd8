// The AVX2 build of the row kernels, eight pixels to a vector, with native 32-bit multiply, min and max,
// and a gather for the displaced samples. Built for x86, 64- and 32-bit; used where the processor
// reports AVX2.
#include "water/RowBodies.h"

#ifdef WATER_HAVE_X86_BUILDS

#include <immintrin.h>

#include <cstdint>

#define WIDE __attribute__((target("avx2")))

namespace water {

namespace {

WIDE inline __m256i Load(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The three rows' cells summed in each of the eight columns from k.
WIDE inline __m256i ColumnSums(const std::uint32_t* up, const std::uint32_t* mid, const std::uint32_t* down,
                               int k) {
    return _mm256_add_epi32(_mm256_add_epi32(Load(up + k), Load(mid + k)), Load(down + k));
}

// The eight neighbours' sum is the sum of the three columns around each cell less the cell's own in
// the other map (mid). Each vector of column sums is loaded once and shifted by a column either way
// for its neighbours; the plain loop's eight unaligned loads to a vector, most of them split across two
// cache lines, measured 1.6 times slower. The first vector's left columns and the last one's right
// columns are loaded a column off instead, since the whole vectors beyond them may reach past the map.
WIDE void WaveRowAvx2(std::uint32_t* t, const std::uint32_t* up, const std::uint32_t* mid,
                      const std::uint32_t* down, int count, int shift) {
    int k = 0;
    if (count >= 8) {
        const __m128i by = _mm_cvtsi32_si128(shift);
        __m256i left = ColumnSums(up, mid, down, -1), here = ColumnSums(up, mid, down, 0);
        for (; k + 8 <= count; k += 8) {
            __m256i next = here, right;
            // The last four columns of here and the first four of next.
            __m256i straddle = here;
            if (k + 16 <= count) {
                next = ColumnSums(up, mid, down, k + 8);
                straddle = _mm256_permute2x128_si256(here, next, 0x21);
                right = _mm256_alignr_epi8(straddle, here, 4);
            } else {
                right = ColumnSums(up, mid, down, k + 1);
            }
            const __m256i sum =
                _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(left, here), right), Load(mid + k));
            auto* cells = reinterpret_cast<__m256i*>(t + k);
            const __m256i v = _mm256_sub_epi32(_mm256_srai_epi32(sum, 2), _mm256_loadu_si256(cells));
            _mm256_storeu_si256(cells, _mm256_sub_epi32(v, _mm256_sra_epi32(v, by)));
            left = _mm256_alignr_epi8(next, straddle, 12);
            here = next;
        }
    }
    WaveRowLoop(t + k, up + k, mid + k, down + k, count - k, shift);
}

// As the SSE2 build: the slope clamped to +-255 darkens when positive and lightens when negative, the
// same amount on the three channels, each saturating at its ends. Every vector takes one way, its
// samples gathered: the SSE2 build's ways for level water and faint ripples branch on the water's
// shape, which the edges of the ripples make hard to predict. Samples that fall outside are not
// loaded, and their pixels keep their values.
WIDE void RefractRowAvx2(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                         std::uint32_t i0, int count, std::uint32_t w, std::uint32_t n) {
    int k = 0;
    const __m256i width = _mm256_set1_epi32(static_cast<int>(w));
    const __m256i one = _mm256_set1_epi32(1), lastBelow = _mm256_set1_epi32(static_cast<int>(n - 2));
    const __m256i limit = _mm256_set1_epi32(255), negativeLimit = _mm256_set1_epi32(-255);
    const __m256i zero = _mm256_setzero_si256(), colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Byte 0 of each lane into its three colour bytes.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1, 0, 0, 0,
                                            -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1);
    for (; k + 8 <= count; k += 8) {
        const std::uint32_t i = i0 + static_cast<std::uint32_t>(k);
        const __m256i here = Load(h + i), next = Load(h + i + 1), below = Load(h + i + w);
        auto* o = reinterpret_cast<__m256i*>(out + i);
        const __m256i dx = _mm256_sub_epi32(here, next), dy = _mm256_sub_epi32(here, below);
        const __m256i columns = _mm256_srai_epi32(dx, 3), rows = _mm256_srai_epi32(dy, 3);
        const __m256i displacement = _mm256_add_epi32(_mm256_mullo_epi32(rows, width), columns);
        const __m256i s =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(i)), lanes), displacement);
        // 1 <= s <= n - 1 as unsigned s - 1 <= n - 2.
        const __m256i before = _mm256_sub_epi32(s, one);
        const __m256i inside = _mm256_cmpeq_epi32(_mm256_min_epu32(before, lastBelow), before);
        const bool whole = _mm256_movemask_epi8(inside) == -1;
        const __m256i sample =
            _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(src), s, inside, 4);
        const __m256i t = _mm256_min_epi32(_mm256_max_epi32(dx, negativeLimit), limit);
        const __m256i darken = _mm256_max_epi32(t, zero),
                      lighten = _mm256_max_epi32(_mm256_sub_epi32(zero, t), zero);
        const __m256i lit = _mm256_adds_epu8(sample, _mm256_shuffle_epi8(lighten, spread));
        __m256i result = _mm256_and_si256(_mm256_subs_epu8(lit, _mm256_shuffle_epi8(darken, spread)), colour);
        if (!whole)
            result = _mm256_blendv_epi8(_mm256_loadu_si256(o), result, inside);
        _mm256_storeu_si256(o, result);
    }
    for (; k < count; ++k)
        RefractPixel(h, src, out, i0 + static_cast<std::uint32_t>(k), w, n);
}

WIDE void RestingRowAvx2(const std::uint32_t* src, std::uint32_t* out, int count) {
    RestingRowLoop(src, out, count);
}

} // namespace

const RowKernels kAvx2Kernels{WaveRowAvx2, RefractRowAvx2, RestingRowAvx2};

} // namespace water

#endif

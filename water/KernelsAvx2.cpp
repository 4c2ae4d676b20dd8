// The AVX2 build of the row kernels, eight pixels to a vector, with native 32-bit multiply, min and max,
// and a gather for the displaced samples. Built for x86, 64- and 32-bit; used where the processor
// reports AVX2.
#include "RowBodies.h"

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
    // Few constants, so that the loop keeps them in registers on 32-bit x86 too, which has eight.
    const __m256i width = _mm256_set1_epi32(static_cast<int>(w));
    const __m256i lastBefore = _mm256_set1_epi32(static_cast<int>(n - 2));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    // Byte c of each half into the three colour bytes of that half's pixel c.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, -1, 1, 1, 1, -1, 2, 2, 2, -1, 3, 3, 3, -1, 0, 0, 0, -1,
                                            1, 1, 1, -1, 2, 2, 2, -1, 3, 3, 3, -1);
    const int* samples = reinterpret_cast<const int*>(src + 1); // indexed by s - 1
    for (; k + 8 <= count; k += 8) {
        const std::uint32_t i = i0 + static_cast<std::uint32_t>(k);
        const __m256i here = Load(h + i), next = Load(h + i + 1), below = Load(h + i + w);
        auto* o = reinterpret_cast<__m256i*>(out + i);
        const __m256i dx = _mm256_sub_epi32(here, next), dy = _mm256_sub_epi32(here, below);
        const __m256i displacement =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(dy, 3), width), _mm256_srai_epi32(dx, 3));
        // 1 <= s <= n - 1 as unsigned s - 1 <= n - 2.
        const __m256i before = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(i - 1)), lanes), displacement);
        const __m256i inside = _mm256_cmpeq_epi32(_mm256_min_epu32(before, lastBefore), before);
        const __m256i sample =
            _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), samples, before, inside, 4);
        // The slope saturated to 16 bits, then each way to a byte: 0 .. 255 to darken and to lighten.
        const __m256i slope = _mm256_packs_epi32(dx, dx);
        const __m256i darken = _mm256_packus_epi16(slope, slope);
        const __m256i lighten =
            _mm256_packus_epi16(_mm256_subs_epi16(_mm256_setzero_si256(), slope), _mm256_setzero_si256());
        const __m256i lit = _mm256_adds_epu8(sample, _mm256_shuffle_epi8(lighten, spread));
        __m256i result = _mm256_and_si256(_mm256_subs_epu8(lit, _mm256_shuffle_epi8(darken, spread)), colour);
        if (_mm256_movemask_epi8(inside) != -1)
            result = _mm256_blendv_epi8(_mm256_loadu_si256(o), result, inside);
        _mm256_storeu_si256(o, result);
    }
    for (; k < count; ++k)
        RefractPixel(h, src, out, i0 + static_cast<std::uint32_t>(k), w, n);
}

WIDE void RestingRowAvx2(const std::uint32_t* src, std::uint32_t* out, int count) {
    RestingRowLoop(src, out, count);
}

WIDE void PrefetchRowAvx2(const std::uint32_t* p, int count) {
    PrefetchRowLoop(p, count);
}

} // namespace

const RowKernels kAvx2Kernels{WaveRowAvx2, RefractRowAvx2, RestingRowAvx2, PrefetchRowAvx2};

} // namespace water

#endif

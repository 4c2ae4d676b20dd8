// The AVX2 build of the row kernels, eight pixels to a vector, with native 32-bit multiply, min and max,
// and a gather for the displaced samples. Built for x86, 64- and 32-bit; used where the processor
// reports AVX2.
#include "RowBodies.h"

#ifdef WATER_HAVE_X86_BUILDS

#include <immintrin.h>

#include <cstdint>

#define WIDE [[gnu::target("avx2")]]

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
// for its neighbours, where the plain loop's eight unaligned loads to a vector would mostly be split
// across two cache lines. The first vector's left columns and the last one's right columns are loaded
// a column off instead, since the whole vectors beyond them may reach past the map.
struct WaveRow {
    std::uint32_t* t;
    const std::uint32_t *up, *mid, *down;
    int count;
    __m128i shift;
    __m256i left, here; // the column sums left of the vector at k and under it
};

// Needs count >= 8.
WIDE [[gnu::always_inline]] inline WaveRow StartWave(std::uint32_t* t, const std::uint32_t* up,
                                                     const std::uint32_t* mid, const std::uint32_t* down,
                                                     int count, int shift) {
    return {t,
            up,
            mid,
            down,
            count,
            _mm_cvtsi32_si128(shift),
            ColumnSums(up, mid, down, -1),
            ColumnSums(up, mid, down, 0)};
}

// The eight cells from k, with k + 8 <= count.
WIDE [[gnu::always_inline]] inline void StepWave(WaveRow& row, int k) {
    __m256i next = row.here, right;
    // The last four columns of here and the first four of next.
    __m256i straddle = row.here;
    if (k + 16 <= row.count) {
        next = ColumnSums(row.up, row.mid, row.down, k + 8);
        straddle = _mm256_permute2x128_si256(row.here, next, 0x21);
        right = _mm256_alignr_epi8(straddle, row.here, 4);
    } else {
        right = ColumnSums(row.up, row.mid, row.down, k + 1);
    }
    const __m256i sum =
        _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(row.left, row.here), right), Load(row.mid + k));
    auto* cells = reinterpret_cast<__m256i*>(row.t + k);
    const __m256i v = _mm256_sub_epi32(_mm256_srai_epi32(sum, 2), _mm256_loadu_si256(cells));
    _mm256_storeu_si256(cells, _mm256_sub_epi32(v, _mm256_sra_epi32(v, row.shift)));
    row.left = _mm256_alignr_epi8(next, straddle, 12);
    row.here = next;
}

WIDE void WaveRowAvx2(std::uint32_t* t, const std::uint32_t* up, const std::uint32_t* mid,
                      const std::uint32_t* down, int count, int shift) {
    int k = 0;
    if (count >= 8) {
        WaveRow row = StartWave(t, up, mid, down, count, shift);
        for (; k + 8 <= count; k += 8)
            StepWave(row, k);
    }
    WaveRowLoop(t + k, up + k, mid + k, down + k, count - k, shift);
}

// As the SSE2 build: the slope clamped to +-255 darkens when positive and lightens when negative, the
// same amount on the three channels, each saturating at its ends. Every vector takes one way, its
// samples gathered: the SSE2 build's ways for level water and faint ripples branch on the water's
// shape, which the edges of the ripples make hard to predict. Samples that fall outside are not
// loaded, and their pixels keep their values.
struct RefractionRow {
    const std::uint32_t* h;
    const int* samples; // the source indexed by s - 1
    std::uint32_t* out;
    // Few constants, so that the loop keeps them in registers on 32-bit x86 too, which has eight.
    __m256i width, lastBefore;
    std::uint32_t w;
};

WIDE [[gnu::always_inline]] inline RefractionRow StartRefraction(const std::uint32_t* h,
                                                                 const std::uint32_t* src, std::uint32_t* out,
                                                                 std::uint32_t w, std::uint32_t n) {
    return {h,
            reinterpret_cast<const int*>(src + 1),
            out,
            _mm256_set1_epi32(static_cast<int>(w)),
            _mm256_set1_epi32(static_cast<int>(n - 2)),
            w};
}

// The eight pixels from flat index i.
WIDE [[gnu::always_inline]] inline void RefractVector(const RefractionRow& row, std::uint32_t i) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    // Byte c of each half into the three colour bytes of that half's pixel c.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, -1, 1, 1, 1, -1, 2, 2, 2, -1, 3, 3, 3, -1, 0, 0, 0, -1,
                                            1, 1, 1, -1, 2, 2, 2, -1, 3, 3, 3, -1);
    const __m256i here = Load(row.h + i), next = Load(row.h + i + 1), below = Load(row.h + i + row.w);
    auto* o = reinterpret_cast<__m256i*>(row.out + i);
    const __m256i dx = _mm256_sub_epi32(here, next), dy = _mm256_sub_epi32(here, below);
    const __m256i displacement =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(dy, 3), row.width), _mm256_srai_epi32(dx, 3));
    // 1 <= s <= n - 1 as unsigned s - 1 <= n - 2.
    const __m256i before =
        _mm256_add_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(i - 1)), lanes), displacement);
    const __m256i inside = _mm256_cmpeq_epi32(_mm256_min_epu32(before, row.lastBefore), before);
    const __m256i sample =
        _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), row.samples, before, inside, 4);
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

WIDE void RefractRowAvx2(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                         std::uint32_t i0, int count, std::uint32_t w, std::uint32_t n) {
    int k = 0;
    const RefractionRow row = StartRefraction(h, src, out, w, n);
    for (; k + 8 <= count; k += 8)
        RefractVector(row, i0 + static_cast<std::uint32_t>(k));
    for (; k < count; ++k)
        RefractPixel(h, src, out, i0 + static_cast<std::uint32_t>(k), w, n);
}

WIDE void RefractAndStepRowAvx2(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                                std::uint32_t i0, std::uint32_t w, std::uint32_t n, std::uint32_t* t,
                                const std::uint32_t* up, const std::uint32_t* mid, const std::uint32_t* down,
                                int shift, int count) {
    int k = 0;
    if (count >= 8) {
        const RefractionRow refraction = StartRefraction(h, src, out, w, n);
        WaveRow wave = StartWave(t, up, mid, down, count, shift);
        for (; k + 8 <= count; k += 8) {
            RefractVector(refraction, i0 + static_cast<std::uint32_t>(k));
            StepWave(wave, k);
        }
    }
    for (int pixel = k; pixel < count; ++pixel)
        RefractPixel(h, src, out, i0 + static_cast<std::uint32_t>(pixel), w, n);
    WaveRowLoop(t + k, up + k, mid + k, down + k, count - k, shift);
}

WIDE void RestingRowAvx2(const std::uint32_t* src, std::uint32_t* out, int count) {
    RestingRowLoop(src, out, count);
}

WIDE void PrefetchRowAvx2(const std::uint32_t* p, int count) {
    PrefetchRowLoop(p, count);
}

} // namespace

const RowKernels kAvx2Kernels{WaveRowAvx2, RefractRowAvx2, RefractAndStepRowAvx2, RestingRowAvx2,
                              PrefetchRowAvx2};

} // namespace water

#endif

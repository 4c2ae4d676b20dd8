// The sweeps over a field's rows, and the choice of the build of the row kernels.
#include "RowKernels.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>

#ifdef __x86_64__
#include <xmmintrin.h>
#endif

#include "RowBodies.h"

namespace water {

namespace {

// Streamed stores are weakly ordered: make them visible before anything reads the output.
void FinishStores(OutputStores stores) {
#ifdef __x86_64__
    if (stores == OutputStores::Streamed)
        _mm_sfence();
#else
    (void)stores;
#endif
}

// The sweep refracts and steps a row a stretch of columns at a time: 32 or more, and at most
// kMaxStretches stretches to a row.
constexpr int kMaxStretches = 256, kMaxWords = kMaxStretches / 64;
// The sweep asks for the source and output lines of moving stretches a cache line at a time.
constexpr std::uint32_t kCellsPerLine = 16;
// The survey runs at most kSurveyBurst rows ahead of the passes; it keeps its results for
// kSurveyRing rows, enough for the burst and the four rows the passes of one row read.
constexpr std::uint32_t kSurveyBurst = 16, kSurveyRing = 32;
static_assert(kSurveyRing >= kSurveyBurst + 4 && (kSurveyRing & (kSurveyRing - 1)) == 0);

int StretchWidth(int interior) {
    const int least = (interior + kMaxStretches - 1) / kMaxStretches;
    return std::max(32, (least + 7) / 8 * 8);
}

// For each run of adjacent stretches whose bits are set in `bits`, word `word` of a row's flags:
// fn(first column of the run less 1, its columns), one call to a run, so that water moving over
// many stretches side by side goes through the kernels in one piece.
template <class Fn> void ForEachRun(std::uint64_t bits, int word, int stretch, int interior, Fn fn) {
    while (bits) {
        const int first = std::countr_zero(bits), length = std::countr_one(bits >> first);
        const int a = (word * 64 + first) * stretch;
        fn(a, std::min(length * stretch, interior - a));
        bits = first + length == 64 ? 0 : bits & ~std::uint64_t{0} << (first + length);
    }
}

} // namespace

void RowKernels::WaveField(std::uint32_t* t, const std::uint32_t* s, int width, int height, int shift) const {
    if (width < 3 || height < 3)
        return;
    const std::ptrdiff_t w = width;
    for (std::ptrdiff_t row = w; row < (height - 1) * w; row += w)
        waveRow(t + row + 1, s + row - w + 1, s + row + 1, s + row + w + 1, width - 2, shift);
}

void RowKernels::RefractField(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out, int width,
                              int height, OutputStores stores) const {
    if (width < 3 || height < 3)
        return;
    const auto row = stores == OutputStores::Streamed ? refractRowStreamed : refractRow;
    const auto w = static_cast<std::uint32_t>(width), n = w * static_cast<std::uint32_t>(height);
    for (std::uint32_t i = w; i < n - w; i += w)
        row(h, src, out, i + 1, width - 2, w, n);
    FinishStores(stores);
}

void RowKernels::Tick(std::uint32_t* h0, std::uint32_t* h1, const std::uint32_t* src, std::uint32_t* out,
                      int width, int height, int page, int shift, OutputStores stores,
                      std::uint64_t* shown) const {
    if (width < 3 || height < 3)
        return;
    const int t = page == 0 ? 0 : 1, s = 1 - t;
    std::uint32_t* const maps[2] = {h0, h1};
    const auto refract = stores == OutputStores::Streamed ? refractRowStreamed : refractRow;
    const auto resting = stores == OutputStores::Streamed ? restingRowStreamed : restingRow;
    const bool drawn = src && out;
    const auto w = static_cast<std::uint32_t>(width), n = w * static_cast<std::uint32_t>(height);
    const int interior = width - 2, stretch = StretchWidth(interior);
    const int stretches = (interior + stretch - 1) / stretch, words = (stretches + 63) / 64;

    // moving[map][row % kSurveyRing]: bit c set where any cell of that row that stretch c's passes
    // read, its columns and one more on either side, holds other than 0. Taken for each row before any
    // pass of this tick writes it. The survey reads the rows of both maps together and in order, as
    // the hardware's prefetchers expect (asking for the rows ahead in software measured slower): a row
    // at a time while the water is at rest, so that the reads go at an even pace; where the last rows
    // surveyed moved, kSurveyBurst rows at once, since the passes' work over moving water would
    // otherwise hold back the reads behind it.
    std::uint64_t moving[2][kSurveyRing][kMaxWords];
    const auto rows = static_cast<std::uint32_t>(height);
    std::uint32_t surveyed = 0;
    bool stirred = false;
    const auto surveyTo = [&](std::uint32_t end) {
        for (end = std::min(end, rows); surveyed < end; ++surveyed)
            stirred |= surveyRow(h0 + surveyed * w, h1 + surveyed * w, interior, stretch,
                                 moving[0][surveyed % kSurveyRing], moving[1][surveyed % kSurveyRing]);
    };
    surveyTo(2);
    const auto moves = [&](int m, std::uint32_t y, int word) { return moving[m][y % kSurveyRing][word]; };

    // Row y is refracted from rows y and y + 1 of h0; only then may the wave step overwrite row y - 1,
    // which the refraction of rows y - 2 and y - 1 read. Within a row each pass takes the runs of
    // stretches it works on, a run to a call, and passes over the rest without looking at them. The
    // rings that drops send out cross a row in a few cells each: stretches of 32 columns leave the
    // kernels fewer cells at rest to work through than stretches of 64, and runs keep the calls few
    // where the water moves everywhere.
    for (std::uint32_t y = 1; y < rows; ++y) {
        if (surveyed == y + 1) {
            const std::uint32_t ahead = stirred ? kSurveyBurst : 1;
            stirred = false;
            surveyTo(y + 1 + ahead);
        }
        const bool refracted = drawn && y + 1 < rows;
        for (int word = 0; word < words; ++word) {
            // The next row's stretches whose water moves will read their source and output lines, which
            // lie apart in memory where only some stretches move: those lines are asked for a row ahead.
            // GCC 12 counts a prefetch as no effect and deletes this loop as one that does nothing; the
            // signal fence, which emits no instruction, keeps it.
            if (drawn && y + 2 < rows)
                ForEachRun(moves(0, y + 1, word), word, stretch, interior, [&](int a, int count) {
                    const std::uint32_t first = (y + 1) * w + static_cast<std::uint32_t>(a);
                    const std::uint32_t end = first + static_cast<std::uint32_t>(count + 2);
                    for (std::uint32_t k = first; k < end; k += kCellsPerLine) {
                        __builtin_prefetch(src + k);
                        __builtin_prefetch(out + k, 1);
                        std::atomic_signal_fence(std::memory_order_seq_cst);
                    }
                });
            if (refracted) {
                const int inWord = std::min(64, stretches - word * 64);
                const std::uint64_t all = inWord == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << inWord) - 1;
                const std::uint64_t refracting = moves(0, y, word) | moves(0, y + 1, word);
                std::uint64_t* shownWord =
                    shown ? shown + y * static_cast<std::uint32_t>(words) + word : nullptr;
                const std::uint64_t drawnAtRest = all & ~refracting & ~(shownWord ? *shownWord : 0);
                if (shownWord)
                    *shownWord = all & ~refracting;
                ForEachRun(refracting, word, stretch, interior, [&](int a, int count) {
                    refract(h0, src, out, y * w + static_cast<std::uint32_t>(a) + 1, count, w, n);
                });
                ForEachRun(drawnAtRest, word, stretch, interior, [&](int a, int count) {
                    const std::uint32_t i = y * w + static_cast<std::uint32_t>(a) + 1;
                    resting(src + i, out + i, count);
                });
            }
            // Cells at rest around a cell at rest leave it at 0. The wave step writes row y - 1 of its
            // map, which no refraction of row y reads, so it may follow all of the row's refraction.
            if (y > 1)
                ForEachRun(
                    moves(t, y - 1, word) | moves(s, y - 2, word) | moves(s, y - 1, word) | moves(s, y, word),
                    word, stretch, interior, [&](int a, int count) {
                        const std::uint32_t i = (y - 1) * w + static_cast<std::uint32_t>(a) + 1;
                        waveRow(maps[t] + i, maps[s] + i - w, maps[s] + i, maps[s] + i + w, count, shift);
                    });
        }
    }
    FinishStores(stores);
}

std::size_t ShownWordCount(int width, int height) {
    if (width < 3 || height < 3)
        return 0;
    const int interior = width - 2, stretch = StretchWidth(interior);
    const int stretches = (interior + stretch - 1) / stretch;
    return static_cast<std::size_t>(height) * static_cast<std::size_t>((stretches + 63) / 64);
}

const RowKernels& PortableKernels() {
    return kPortableKernels;
}

const RowKernels* WideKernels() {
#ifdef WATER_HAVE_AVX2_BUILD
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kAvx2Kernels : nullptr;
#else
    return nullptr;
#endif
}

const RowKernels& ActiveKernels() {
    static const RowKernels& active = WideKernels() ? *WideKernels() : PortableKernels();
    return active;
}

} // namespace water

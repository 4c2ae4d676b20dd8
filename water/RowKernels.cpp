// The sweeps over a field's rows, and the choice of the build of the row kernels.
#include "water/RowKernels.h"

#include <algorithm>
#include <cstddef>

#ifdef __x86_64__
#include <xmmintrin.h>
#endif

#include "water/RowBodies.h"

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

// Columns of a row that the sweep refracts and steps at a time.
constexpr std::uint32_t kSweepChunk = 256;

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
                      int width, int height, int page, int shift, OutputStores stores) const {
    if (width < 3 || height < 3)
        return;
    std::uint32_t* t = page == 0 ? h0 : h1;
    const std::uint32_t* s = page == 0 ? h1 : h0;
    const auto refract = stores == OutputStores::Streamed ? refractRowStreamed : refractRow;
    const bool drawn = src && out;
    const auto w = static_cast<std::uint32_t>(width), n = w * static_cast<std::uint32_t>(height);
    // Row y is refracted from rows y and y + 1 of h0; only then may the wave step overwrite row y - 1,
    // which the refraction of rows y - 2 and y - 1 read. Within the rows the two go a chunk of columns
    // at a time, so that what either one reads stays in the first-level cache.
    for (std::uint32_t i = w; i <= n - w; i += w)
        for (std::uint32_t a = 0; a < w - 2; a += kSweepChunk) {
            const int count = static_cast<int>(std::min(kSweepChunk, w - 2 - a));
            if (drawn && i < n - w)
                refract(h0, src, out, i + a + 1, count, w, n);
            if (i > w) {
                const std::uint32_t row = i - w + a + 1;
                waveRow(t + row, s + row - w, s + row, s + row + w, count, shift);
            }
        }
    FinishStores(stores);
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

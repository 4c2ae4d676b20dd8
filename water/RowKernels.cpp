// The tick's inner loops, written for the auto-vectoriser: unsigned lanes, so that sums and differences
// wrap without UB; no branches inside; every array walked through one flat index.
#include "water/RowKernels.h"

#include <algorithm>

// The AVX2 build runs the same loops eight lanes wide, with native 32-bit multiply, min and max.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HAVE_WIDE_KERNELS 1
#define WIDE __attribute__((target("avx2")))
#endif

namespace water {

namespace {

// Floor of v / 2^k for a cell holding a two's complement value.
std::uint32_t FloorShift(std::uint32_t v, int k) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v) >> k);
}

// The loop bodies, inlined into each build.
[[gnu::always_inline]] inline void WaveRow(std::uint32_t* __restrict t, const std::uint32_t* __restrict up,
                                           const std::uint32_t* __restrict mid,
                                           const std::uint32_t* __restrict down, int count, int shift) {
    for (int k = 0; k < count; ++k) {
        const std::uint32_t sum =
            up[k - 1] + up[k] + up[k + 1] + mid[k - 1] + mid[k + 1] + down[k - 1] + down[k] + down[k + 1];
        const std::uint32_t v = FloorShift(sum, 2) - t[k];
        t[k] = v - FloorShift(v, shift);
    }
}

// Chunks of a row go through small buffers, so that each step vectorises but the sampling, a gather.
// A pixel's shading is one amount added to its three channels and one taken away, each saturating at
// the channel's ends: 0 to 255 of one of them, the other 0.
constexpr int kChunk = 256;

[[gnu::always_inline]] inline void RefractRow(const std::uint32_t* __restrict h,
                                              const std::uint32_t* __restrict src,
                                              std::uint32_t* __restrict out, std::uint32_t i0, int count,
                                              std::uint32_t w, std::uint32_t n) {
    std::uint32_t word[kChunk], lighten[kChunk], darken[kChunk];
    for (int base = 0; base < count; base += kChunk) {
        const int m = count - base < kChunk ? count - base : kChunk;
        const std::uint32_t first = i0 + static_cast<std::uint32_t>(base);
        const std::uint32_t* hc = h + first;
        const std::uint32_t* below = hc + w;
        std::uint32_t* o = out + first;
        for (int k = 0; k < m; ++k) {
            const std::uint32_t dx = hc[k] - hc[k + 1], dy = hc[k] - below[k];
            const std::uint32_t s =
                first + static_cast<std::uint32_t>(k) + FloorShift(dy, 3) * w + FloorShift(dx, 3);
            // s, read as signed, must lie in 1 .. n - 1; otherwise the pixel keeps its value.
            const std::uint32_t keep = s - 1 < n - 1 ? 0 : ~0u;
            // The exact difference channel - dx clamped: a slope beyond +-255 saturates either way.
            const std::int32_t t = std::clamp(static_cast<std::int32_t>(dx), -255, 255);
            const std::int32_t darkening = t & ~(t >> 31);
            const auto down = static_cast<std::uint32_t>(darkening);
            const auto up = static_cast<std::uint32_t>(darkening - t);
            word[k] = (src[s & ~keep] & ~keep) | (o[k] & keep);
            // Top byte: taken away whole, so the word's top byte is 0.
            darken[k] = (down | down << 8 | down << 16 | 0xFF000000u) & ~keep;
            lighten[k] = (up | up << 8 | up << 16) & ~keep;
        }
        // Byte by byte: the channels of a word never carry into each other.
        const auto* wb = reinterpret_cast<const unsigned char*>(word);
        const auto* lb = reinterpret_cast<const unsigned char*>(lighten);
        const auto* db = reinterpret_cast<const unsigned char*>(darken);
        auto* ob = reinterpret_cast<unsigned char*>(o);
        for (int j = 0; j < 4 * m; ++j) {
            const unsigned char c = wb[j];
            const unsigned char lit =
                static_cast<unsigned char>(c + std::min(lb[j], static_cast<unsigned char>(~c)));
            ob[j] = static_cast<unsigned char>(lit - std::min(db[j], lit));
        }
    }
}

void WaveRowPortable(std::uint32_t* t, const std::uint32_t* up, const std::uint32_t* mid,
                     const std::uint32_t* down, int count, int shift) {
    WaveRow(t, up, mid, down, count, shift);
}
void RefractRowPortable(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                        std::uint32_t i0, int count, std::uint32_t w, std::uint32_t n) {
    RefractRow(h, src, out, i0, count, w, n);
}

#ifdef HAVE_WIDE_KERNELS
WIDE void WaveRowWide(std::uint32_t* t, const std::uint32_t* up, const std::uint32_t* mid,
                      const std::uint32_t* down, int count, int shift) {
    WaveRow(t, up, mid, down, count, shift);
}
WIDE void RefractRowWide(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                         std::uint32_t i0, int count, std::uint32_t w, std::uint32_t n) {
    RefractRow(h, src, out, i0, count, w, n);
}
#endif

} // namespace

void RowKernels::WaveField(std::uint32_t* t, const std::uint32_t* s, int width, int height, int shift) const {
    if (width < 3 || height < 3)
        return;
    const std::ptrdiff_t w = width;
    for (std::ptrdiff_t row = w; row < (height - 1) * w; row += w)
        waveRow(t + row + 1, s + row - w + 1, s + row + 1, s + row + w + 1, width - 2, shift);
}

void RowKernels::RefractField(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out, int width,
                              int height) const {
    if (width < 3 || height < 3)
        return;
    const auto w = static_cast<std::uint32_t>(width), n = w * static_cast<std::uint32_t>(height);
    for (std::uint32_t row = w; row < n - w; row += w)
        refractRow(h, src, out, row + 1, width - 2, w, n);
}

const RowKernels& PortableKernels() {
    static const RowKernels kernels{WaveRowPortable, RefractRowPortable};
    return kernels;
}

const RowKernels* WideKernels() {
#ifdef HAVE_WIDE_KERNELS
    static const RowKernels kernels{WaveRowWide, RefractRowWide};
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
#else
    return nullptr;
#endif
}

const RowKernels& ActiveKernels() {
    static const RowKernels& active = WideKernels() ? *WideKernels() : PortableKernels();
    return active;
}

} // namespace water

// The plain build of the row kernels: loops over one cell at a time, for a processor without SSE2
// (and any other target).
#include <cstdint>

#include "RowBodies.h"

namespace water {

namespace {

void WaveRowPlain(std::uint32_t* t, const std::uint32_t* up, const std::uint32_t* mid,
                  const std::uint32_t* down, int count, int shift) {
    WaveRowLoop(t, up, mid, down, count, shift);
}

void RefractRowPlain(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out, std::uint32_t i0,
                     int count, std::uint32_t w, std::uint32_t n) {
    RefractRowLoop(h, src, out, i0, count, w, n);
}

void RefractAndStepRowPlain(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                            std::uint32_t i0, std::uint32_t w, std::uint32_t n, std::uint32_t* t,
                            const std::uint32_t* up, const std::uint32_t* mid, const std::uint32_t* down,
                            int shift, int count) {
    RefractRowLoop(h, src, out, i0, count, w, n);
    WaveRowLoop(t, up, mid, down, count, shift);
}

void RestingRowPlain(const std::uint32_t* src, std::uint32_t* out, int count) {
    RestingRowLoop(src, out, count);
}

// On 32-bit x86 the compiler emits no prefetch here: the instruction needs SSE, which this build does
// not assume.
void PrefetchRowPlain(const std::uint32_t* p, int count) {
    PrefetchRowLoop(p, count);
}

} // namespace

const RowKernels kPlainKernels{WaveRowPlain, RefractRowPlain, RefractAndStepRowPlain, RestingRowPlain,
                               PrefetchRowPlain};

} // namespace water

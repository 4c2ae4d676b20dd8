// The choice of the build of the row kernels, from what the processor reports.
#include "RowKernels.h"

#include "RowBodies.h"

namespace water {

const RowKernels& PlainKernels() {
    return kPlainKernels;
}

const RowKernels* Sse2Kernels() {
#ifdef WATER_HAVE_X86_BUILDS
    static const bool supported = __builtin_cpu_supports("sse2");
    return supported ? &kSse2Kernels : nullptr;
#else
    return nullptr;
#endif
}

const RowKernels* Avx2Kernels() {
#ifdef WATER_HAVE_X86_BUILDS
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kAvx2Kernels : nullptr;
#else
    return nullptr;
#endif
}

const RowKernels& ActiveKernels() {
    static const RowKernels& active = Avx2Kernels()   ? *Avx2Kernels()
                                      : Sse2Kernels() ? *Sse2Kernels()
                                                      : PlainKernels();
    return active;
}

} // namespace water

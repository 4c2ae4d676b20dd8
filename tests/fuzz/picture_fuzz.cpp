// Fuzzes picture decoding from memory: any input must decode into a consistent picture or fail with
// a reason, without memory errors, leaks or allocations beyond what the limits allow.
//   build-fuzz/bin/picture_fuzz -max_total_time=180 -rss_limit_mb=2048 CORPUS_DIR SEED_DIR
#include <cstdint>
#include <cstdlib>

#include "backend/Picture.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller limits than the program's keep each run fast; the checks against them are the same.
    const backend::PictureLimits limits{2048, 1 << 20};
    const backend::Picture p = backend::DecodePictureMemory(data, size, limits);
    if (!p) {
        Check(p.error != backend::PictureError::None && !p.failure.empty());
        Check(p.rows.empty() && p.palette.empty() && p.width == 0);
        return 0;
    }
    const int bpp = backend::BitsPerPixel(p.kind);
    Check(p.error == backend::PictureError::None && p.failure.empty());
    Check(p.width >= 1 && p.height >= 1 && p.width <= limits.maxSide && p.height <= limits.maxSide);
    Check(static_cast<long long>(p.width) * p.height <= limits.maxPixels);
    Check(p.stride == (static_cast<std::size_t>(p.width) * bpp + 31) / 32 * 4);
    Check(p.rows.size() == p.stride * static_cast<std::size_t>(p.height));
    Check(bpp <= 8 ? p.palette.size() <= (1u << bpp) : p.palette.empty());
    return 0;
}

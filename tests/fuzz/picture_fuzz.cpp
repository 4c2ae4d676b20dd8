// Fuzzes the path a picture file takes in the program. Each input is decoded from memory, which must
// give a consistent picture or fail with a reason; then, as the demo dialog does, it is written to a
// file, loaded with CImage::Load (opening checks included) and built into a render surface, whose
// pixels must be exactly the decoded picture's. No memory errors, leaks or undefined behaviour.
//   build-fuzz/bin/picture_fuzz -max_len=131072 -max_total_time=180 -rss_limit_mb=2048 CORPUS SEEDS
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "atl/Image.h"
#include "backend/Picture.h"
#include "Renderer.h"

namespace {

// Names the check that failed, so that a finding says what went wrong.
#define Check(condition)                                                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "picture_fuzz.cpp:%d: check failed: %s\n", __LINE__, #condition);           \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// One file name per fuzzing process; the file holds the input only while it is being loaded (libFuzzer
// ends without running exit handlers). In memory (/dev/shm) where there is one: ext4 flushes a file
// truncated and rewritten at every close.
const std::string& InputPath() {
    static const std::string path = [] {
        std::string name =
            ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/picture_fuzz_XXXXXX" : "/tmp/picture_fuzz_XXXXXX";
        const int fd = ::mkstemp(name.data());
        Check(fd >= 0);
        ::close(fd);
        return name;
    }();
    return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(InputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        Check(n > 0);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// The pixel word 0x00RRGGBB that the surface must hold for (x, y) of the decoded picture.
std::uint32_t ExpectedWord(const backend::Picture& p, int x, int y) {
    const std::uint8_t* row = p.rows.data() + p.stride * static_cast<std::size_t>(y);
    const int bpp = backend::BitsPerPixel(p.kind);
    auto word = [](unsigned r, unsigned g, unsigned b) { return std::uint32_t(r << 16 | g << 8 | b); };
    if (bpp <= 8) {
        const int bit = x * bpp;
        const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        if (index >= p.palette.size())
            return 0; // entries the palette lacks read as black
        return word(p.palette[index].red, p.palette[index].green, p.palette[index].blue);
    }
    if (bpp == 16) {
        const unsigned w = row[2 * x] | unsigned(row[2 * x + 1]) << 8;
        auto widen = [](unsigned v) { return v << 3 | v >> 2; };
        return word(widen(w >> 10 & 31), widen(w >> 5 & 31), widen(w & 31));
    }
    const std::uint8_t* q = row + static_cast<std::size_t>(x) * (bpp / 8);
    return word(q[2], q[1], q[0]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller limits than the program's keep each run fast; the checks against them are the same.
    const backend::PictureLimits limits{2048, 1 << 20};
    const backend::Picture p = backend::DecodePictureMemory(data, size, limits);
    if (!p) {
        Check(p.error != backend::PictureError::None && !p.failure.empty());
        Check(p.rows.empty() && p.palette.empty() && p.width == 0);
        // Beyond these limits and within the program's, CImage would decode up to 64 million
        // pixels: correct, but far too slow for fuzzing.
        if (p.error == backend::PictureError::TooLarge)
            return 0;
    } else {
        const int bpp = backend::BitsPerPixel(p.kind);
        Check(p.error == backend::PictureError::None && p.failure.empty());
        Check(p.width >= 1 && p.height >= 1 && p.width <= limits.maxSide && p.height <= limits.maxSide);
        Check(static_cast<long long>(p.width) * p.height <= limits.maxPixels);
        Check(p.stride == (static_cast<std::size_t>(p.width) * bpp + 31) / 32 * 4);
        Check(p.rows.size() == p.stride * static_cast<std::size_t>(p.height));
        Check(bpp <= 8 ? p.palette.size() <= (1u << bpp) : p.palette.empty());
    }

    WriteInput(data, size);
    const std::wstring name(InputPath().begin(), InputPath().end());
    CImage image;
    const HRESULT hr = image.Load(name.c_str());
    ::unlink(InputPath().c_str());
    Check((hr == S_OK) == static_cast<bool>(p));
    if (!p) {
        Check(image.GetBits() == nullptr);
        return 0;
    }
    Check(image.GetWidth() == p.width && image.GetHeight() == p.height);
    Check(image.GetBPP() == backend::BitsPerPixel(p.kind));

    CRenderer surface;
    HDC dc = CreateCompatibleDC(nullptr); // stands for the window's: the surface only draws on it
    surface.Build(image, dc);
    DeleteDC(dc);
    Check(surface.m_nWidth == p.width && surface.m_nHeight == p.height);
    Check(surface.m_hDib && surface.m_pDibBits && surface.m_pOutput);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * p.width + x;
            const std::uint32_t want = ExpectedWord(p, x, y);
            Check(surface.m_pDibBits[i] == want && surface.m_pOutput[i] == want);
        }
    return 0;
}

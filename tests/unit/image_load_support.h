// What the picture-loading tests share: a pixel of a loaded CImage read as the effect reads it, a
// scratch folder to write input files into, little-endian writers for building files by hand, and
// the checks on a load that must fail.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "atl/Image.h"
#include "support/scratch_dir.h"

namespace image_test {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    int r, g, b, a = 255;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// A pixel of a loaded image, read as the effect reads it: straight from the DIB section's memory,
// through the colour table for the indexed depths, 5-bit fields widened for 16 bpp. `a` is the fourth
// byte of a 32-bpp pixel, 255 otherwise.
inline Rgba PixelAt(CImage& image, int x, int y) {
    const auto* row =
        static_cast<const std::uint8_t*>(image.GetBits()) + std::ptrdiff_t{y} * image.GetPitch();
    const int bpp = image.GetBPP();
    if (bpp <= 8) {
        const int index = bpp == 8   ? row[x]
                          : bpp == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                     : (row[x / 8] >> (7 - x % 8)) & 1;
        RGBQUAD q{};
        GetDIBColorTable(image.GetDC(), static_cast<UINT>(index), 1, &q);
        image.ReleaseDC();
        return {q.rgbRed, q.rgbGreen, q.rgbBlue};
    }
    if (bpp == 16) {
        const unsigned w = row[2 * x] | unsigned(row[2 * x + 1]) << 8;
        auto widen = [](unsigned v) { return int(v << 3 | v >> 2); };
        return {widen(w >> 10 & 31), widen(w >> 5 & 31), widen(w & 31)};
    }
    const std::uint8_t* p = row + x * (bpp / 8);
    return {p[2], p[1], p[0], bpp == 32 ? p[3] : 255};
}

inline std::wstring Widen(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// A scratch folder that the tests write their input files into.
struct TempDir : testing_support::ScratchDir {
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::filesystem::path p = Path() / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p.string();
    }
};

inline void Put16(Bytes& b, unsigned v) {
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
}
inline void Put32(Bytes& b, std::uint32_t v) {
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

// A broken file, and what CImage::Load must answer for it.
struct BadFile {
    const char* name;
    Bytes bytes;
    HRESULT expected;
};

// Loads each file into an image that held a picture: the load fails as expected, says why, and
// leaves the image empty; a refusal for size comes from the declared size, not from running out.
inline void ExpectEachLoadFails(const std::vector<BadFile>& files) {
    TempDir dir;
    for (const BadFile& f : files) {
        SCOPED_TRACE(f.name);
        CImage image;
        ASSERT_TRUE(image.Create(3, 2, 24));
        EXPECT_EQ(image.Load(Widen(dir.Write("bad.pic", f.bytes)).c_str()), f.expected)
            << CImage::GetLastLoadError();
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_STRNE(CImage::GetLastLoadError(), "");
        if (f.expected == E_OUTOFMEMORY) {
            EXPECT_NE(std::string(CImage::GetLastLoadError()).find("too large"), std::string::npos)
                << CImage::GetLastLoadError();
        }
    }
}

inline Bytes Truncated(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

} // namespace image_test

// ICO: one image of the file, always as Argb32 (an icon's mask is transparency).
// Which image: the largest (width x height), among those the deepest (bits a pixel), among those the
// first in the directory. Sizes and depths are taken from each image's own header, not from the
// directory, whose one-byte sizes cannot say more than 256 and are often wrong. The chosen image's
// size is checked against the limits like any picture's: the file is refused when it is too large.
// An image is a PNG (decoded as a PNG file) or a DIB of 1, 4, 8, 16 (5-5-5), 24 or 32 bits without
// compression, twice its height to hold the colours and then the 1-bit AND mask. A 32-bit image whose
// fourth bytes are not all 0 carries its own alpha; otherwise the mask's set bits are transparent.
// A mask cut off by the end of the file counts as opaque.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/types.h>

#include "PictureDecoders.h"

namespace backend::detail {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Entry {
    std::uint32_t offset = 0, size = 0; // from the directory
    bool png = false;
    long long width = 0, height = 0;
    int depth = 0;
};

long long StreamSize(std::FILE* file) {
    if (::fseeko(file, 0, SEEK_END) != 0)
        return -1;
    return ::ftello(file);
}

// The size and depth from the image's own header; false when it has none that is readable.
bool ReadEntryHeader(std::FILE* file, long long fileSize, Entry& e) {
    std::uint8_t h[32];
    if (e.offset >= fileSize || ::fseeko(file, off_t(e.offset), SEEK_SET) != 0 ||
        !ReadBytes(file, h, sizeof h))
        return false;
    if (std::memcmp(h, kPngSignature, 8) == 0) {
        static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4}; // by PNG colour type
        const auto be32 = [](const std::uint8_t* p) {
            return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        };
        e.png = true;
        e.width = std::min<std::uint32_t>(be32(h + 16), 1u << 31); // a PNG's own limit is 2^31 - 1
        e.height = std::min<std::uint32_t>(be32(h + 20), 1u << 31);
        e.depth = h[24] * (h[25] < 7 ? kChannels[h[25]] : 0);
        return true;
    }
    const std::uint32_t headerSize = U32(h);
    if (headerSize < 40)
        return false;
    e.width = static_cast<std::int32_t>(U32(h + 4));
    e.height = static_cast<std::int32_t>(U32(h + 8)) / 2; // colours, then the mask
    e.depth = U16(h + 14);
    return true;
}

long long Area(const Entry& e) {
    return e.width > 0 && e.height > 0 ? e.width * e.height : 0; // each side below 2^32
}

bool Before(const Entry& a, const Entry& b) {
    if (Area(a) != Area(b))
        return Area(a) > Area(b);
    return a.depth > b.depth;
}

void PutArgb(Picture& out, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = Row(out, y) + 4 * static_cast<std::size_t>(x);
    p[0] = b, p[1] = g, p[2] = r, p[3] = a;
}

// Any decoded picture as Argb32: indexed through its palette (entries it lacks are black), 5-bit
// fields widened, opaque where it had no alpha.
void ToArgb32(Picture&& in, Picture& out) {
    if (in.kind == PixelKind::Argb32) {
        out = std::move(in);
        return;
    }
    const int bpp = BitsPerPixel(in.kind);
    AllocateRows(out, in.width, in.height, PixelKind::Argb32);
    for (int y = 0; y < in.height; ++y) {
        const std::uint8_t* s = in.rows.data() + in.stride * static_cast<std::size_t>(y);
        for (int x = 0; x < in.width; ++x) {
            if (bpp <= 8) {
                const int bit = x * bpp;
                const unsigned index = (s[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                const PaletteColor c = index < in.palette.size() ? in.palette[index] : PaletteColor{};
                PutArgb(out, x, y, c.red, c.green, c.blue, 255);
            } else if (bpp == 16) {
                const unsigned w = U16(s + 2 * x);
                auto widen = [](unsigned v) { return std::uint8_t(v << 3 | v >> 2); };
                PutArgb(out, x, y, widen(w >> 10 & 31), widen(w >> 5 & 31), widen(w & 31), 255);
            } else {
                const std::uint8_t* p = s + static_cast<std::size_t>(x) * (bpp / 8);
                PutArgb(out, x, y, p[2], p[1], p[0], 255);
            }
        }
    }
    out.kind = PixelKind::Argb32;
}

void DecodeDib(const std::vector<std::uint8_t>& data, const PictureLimits& limits, Picture& out) {
    if (data.size() < 40) {
        Fail(out, PictureError::Corrupt, "ICO image header is truncated");
        return;
    }
    const std::uint32_t headerSize = U32(data.data());
    const long long width = static_cast<std::int32_t>(U32(&data[4]));
    const long long height = static_cast<std::int32_t>(U32(&data[8])) / 2;
    const int bits = U16(&data[14]);
    const std::uint32_t compression = U32(&data[16]), used = U32(&data[32]);
    if (!AcceptSize(width, height, limits, out))
        return;
    if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        Fail(out, PictureError::Unsupported,
             "ICO image of " + std::to_string(bits) + " bits, compression " + std::to_string(compression));
        return;
    }
    const int w = int(width), h = int(height);
    const std::size_t colours = bits <= 8 ? (used != 0 && used < (1u << bits) ? used : 1u << bits) : 0;
    const std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
    const std::size_t maskStride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
    const std::size_t pixels = std::size_t{headerSize} + 4 * colours;
    if (headerSize > data.size() || pixels > data.size() || data.size() - pixels < stride * h) {
        Fail(out, PictureError::Corrupt, "ICO image data is truncated");
        return;
    }
    const std::size_t mask = pixels + stride * static_cast<std::size_t>(h);
    const bool hasMask = data.size() - mask >= maskStride * static_cast<std::size_t>(h);
    bool ownAlpha = false;
    if (bits == 32)
        for (std::size_t i = pixels + 3; i < mask && !ownAlpha; i += 4)
            ownAlpha = data[i] != 0;

    AllocateRows(out, w, h, PixelKind::Argb32);
    for (int y = 0; y < h; ++y) {
        const std::size_t stored = static_cast<std::size_t>(h - 1 - y); // bottom row first
        const std::uint8_t* s = &data[pixels + stride * stored];
        const std::uint8_t* m = hasMask ? &data[mask + maskStride * stored] : nullptr;
        for (int x = 0; x < w; ++x) {
            const bool clear = m && (m[x / 8] >> (7 - x % 8) & 1);
            std::uint8_t r, g, b, a = clear ? 0 : 255;
            if (bits <= 8) {
                const int bit = x * bits;
                const unsigned index = (s[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                const std::uint8_t* q = index < colours ? &data[headerSize + 4 * index] : nullptr;
                b = q ? q[0] : 0, g = q ? q[1] : 0, r = q ? q[2] : 0;
            } else if (bits == 16) {
                const unsigned v = U16(s + 2 * x);
                auto widen = [](unsigned f) { return std::uint8_t(f << 3 | f >> 2); };
                r = widen(v >> 10 & 31), g = widen(v >> 5 & 31), b = widen(v & 31);
            } else {
                const std::uint8_t* p = s + static_cast<std::size_t>(x) * (bits / 8);
                b = p[0], g = p[1], r = p[2];
                if (ownAlpha)
                    a = p[3];
            }
            PutArgb(out, x, y, r, g, b, a);
        }
    }
    out.kind = PixelKind::Argb32;
}

} // namespace

void DecodeIco(std::FILE* file, const PictureLimits& limits, Picture& out) {
    std::uint8_t head[6];
    if (!ReadBytes(file, head, sizeof head) || U16(head + 4) == 0) {
        Fail(out, PictureError::Corrupt, "ICO directory is truncated or empty");
        return;
    }
    const unsigned count = U16(head + 4);
    std::vector<std::uint8_t> directory(16 * std::size_t{count});
    if (!ReadBytes(file, directory.data(), directory.size())) {
        Fail(out, PictureError::Corrupt, "ICO directory is truncated");
        return;
    }
    const long long fileSize = StreamSize(file);
    bool found = false;
    Entry best;
    for (unsigned i = 0; i < count; ++i) {
        Entry e;
        e.size = U32(&directory[16 * i + 8]);
        e.offset = U32(&directory[16 * i + 12]);
        if (!ReadEntryHeader(file, fileSize, e))
            continue;
        if (!found || Before(e, best))
            best = e;
        found = true;
    }
    if (!found) {
        Fail(out, PictureError::Corrupt, "ICO file holds no readable image");
        return;
    }
    // The image's bytes: those the directory names, or as many as its own header says a DIB needs
    // when the directory names fewer; at most those up to the end of the file.
    long long size = best.size;
    if (!best.png) {
        if (!AcceptSize(best.width, best.height, limits, out))
            return;
        const long long stride = (best.width * best.depth + 31) / 32 * 4, mask = (best.width + 31) / 32 * 4;
        const long long headerAndPalette = 124 + 4 * 256;
        size = std::max(size, headerAndPalette + (stride + mask) * best.height);
    }
    size = std::min(size, fileSize - best.offset);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (size < 8 || ::fseeko(file, off_t(best.offset), SEEK_SET) != 0 ||
        !ReadBytes(file, data.data(), data.size())) {
        Fail(out, PictureError::Corrupt, "ICO image is truncated");
        return;
    }
    if (!best.png) {
        DecodeDib(data, limits, out);
        return;
    }
    std::FILE* png = ::fmemopen(data.data(), data.size(), "rb");
    if (!png) {
        Fail(out, PictureError::OutOfMemory, "cannot open the memory as a stream");
        return;
    }
    Picture decoded;
    DecodePng(png, limits, decoded);
    std::fclose(png);
    if (!decoded) {
        out = std::move(decoded);
        return;
    }
    ToArgb32(std::move(decoded), out);
}

} // namespace backend::detail

// TIFF through libtiff, first page only; the first directory's size is checked before any pixel
// buffer exists. Grey and palette pictures of 1, 2, 4 or 8 bits a sample, and RGB(A) of 8, are read
// sample by sample from their strips or tiles, so that indexed ones keep their indices and colours
// stay exact; every other kind (YCbCr, CMYK, Lab, RGB of other depths, floating point, grey with
// alpha, ...) goes through libtiff's RGBA reader. Rows come as stored: the Orientation tag is not
// applied.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <tiffio.h>

#include "PictureDecoders.h"

namespace backend::detail {
namespace {

// ---- libtiff over a stdio stream, with its messages kept instead of printed.

struct Source {
    std::FILE* file;
    char message[200] = "TIFF decoder failed";
    bool hasMessage = false;
};

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t n) {
    return static_cast<tmsize_t>(
        std::fread(buffer, 1, static_cast<std::size_t>(n), static_cast<Source*>(h)->file));
}
tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return -1;
}
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    std::FILE* f = static_cast<Source*>(h)->file;
    if (offset > static_cast<toff_t>(INT64_MAX) || ::fseeko(f, static_cast<off_t>(offset), whence) != 0)
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(::ftello(f));
}
int CloseProc(thandle_t) {
    return 0; // the caller closes the stream
}
toff_t SizeProc(thandle_t h) {
    std::FILE* f = static_cast<Source*>(h)->file;
    const off_t here = ::ftello(f);
    ::fseeko(f, 0, SEEK_END);
    const off_t end = ::ftello(f);
    ::fseeko(f, here, SEEK_SET);
    return static_cast<toff_t>(end < 0 ? 0 : end);
}
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* s = static_cast<Source*>(user);
    if (!s->hasMessage) { // the first error says most; later ones follow from it
        const int n = std::snprintf(s->message, sizeof s->message, "%s: ", module ? module : "TIFF");
        std::vsnprintf(s->message + n, sizeof s->message - static_cast<std::size_t>(n), format, args);
        s->hasMessage = true;
    }
    return 1;
}
int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1; // unknown tags and the like: quietly skipped
}

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// ---- Reading samples.

struct Layout {
    int width, height;
    int bits;    // a sample: 1, 2, 4 or 8
    int samples; // a pixel, 1 to 4
    bool planar; // one plane per sample
    bool tiled;
    int blockWidth, blockHeight; // a tile, or a strip (the picture's width by its rows per strip)
};

// Calls row(y, samples) for y = 0 .. height-1 in order, with width x samples bytes, one per sample
// (values below 8 bits unpacked, not scaled). A strip is read as a tile as wide as the picture.
// False when a block cannot be read; libtiff has then reported why.
template <class RowSink> bool ReadSampleRows(TIFF* tif, const Layout& l, RowSink row) {
    const int planes = l.planar ? l.samples : 1, perBlock = l.planar ? 1 : l.samples;
    const std::size_t blockRowBytes = (static_cast<std::size_t>(l.blockWidth) * perBlock * l.bits + 7) / 8;
    const std::size_t blockBytes = blockRowBytes * static_cast<std::size_t>(l.blockHeight);
    const std::size_t rowSamples = static_cast<std::size_t>(l.width) * l.samples;
    std::vector<std::uint8_t> block(blockBytes);
    std::vector<std::uint8_t> band(rowSamples * static_cast<std::size_t>(l.blockHeight));
    const unsigned mask = (1u << l.bits) - 1;
    for (int y0 = 0; y0 < l.height; y0 += l.blockHeight) {
        const int rows = std::min(l.blockHeight, l.height - y0);
        for (int plane = 0; plane < planes; ++plane)
            for (int x0 = 0; x0 < l.width; x0 += l.blockWidth) {
                tmsize_t got;
                if (l.tiled) {
                    const uint32_t tile =
                        TIFFComputeTile(tif, uint32_t(x0), uint32_t(y0), 0, uint16_t(plane));
                    got = TIFFReadEncodedTile(tif, tile, block.data(), tmsize_t(blockBytes));
                } else {
                    const uint32_t strip = TIFFComputeStrip(tif, uint32_t(y0), uint16_t(plane));
                    got = TIFFReadEncodedStrip(tif, strip, block.data(), tmsize_t(blockBytes));
                }
                if (got < 0)
                    return false;
                // A short last strip decodes fewer rows; the rest of the block must not keep old data.
                std::fill(block.begin() + std::min<std::ptrdiff_t>(got, std::ptrdiff_t(blockBytes)),
                          block.end(), 0);
                const int columns = std::min(l.blockWidth, l.width - x0);
                for (int r = 0; r < rows; ++r) {
                    const std::uint8_t* src = block.data() + blockRowBytes * static_cast<std::size_t>(r);
                    std::uint8_t* dst = band.data() + rowSamples * static_cast<std::size_t>(r) +
                                        static_cast<std::size_t>(x0) * l.samples;
                    for (int i = 0; i < columns * perBlock; ++i) {
                        const std::size_t bit = static_cast<std::size_t>(i) * l.bits;
                        const unsigned value =
                            l.bits == 8 ? src[i] : (src[bit / 8] >> (8 - l.bits - bit % 8)) & mask;
                        dst[l.planar ? static_cast<std::size_t>(i) * l.samples + plane : i] =
                            static_cast<std::uint8_t>(value);
                    }
                }
            }
        for (int r = 0; r < rows; ++r)
            row(y0 + r, band.data() + rowSamples * static_cast<std::size_t>(r));
    }
    return true;
}

void Palette(TIFF* tif, uint16_t photometric, int bits, Picture& out) {
    const int count = 1 << bits;
    out.palette.resize(static_cast<std::size_t>(count));
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (photometric == PHOTOMETRIC_PALETTE && TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
        // Some writers store 8-bit values in the 16-bit map; like libtiff, take the map as 8-bit
        // when no entry reaches 256.
        bool eightBit = true;
        for (int i = 0; i < count; ++i)
            eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
        const int shift = eightBit ? 0 : 8;
        for (int i = 0; i < count; ++i)
            out.palette[i] = {std::uint8_t(red[i] >> shift), std::uint8_t(green[i] >> shift),
                              std::uint8_t(blue[i] >> shift)};
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int level = (photometric == PHOTOMETRIC_MINISWHITE ? count - 1 - i : i) * 255 / (count - 1);
        out.palette[i] = {std::uint8_t(level), std::uint8_t(level), std::uint8_t(level)};
    }
}

// Grey and palette pictures of one sample keep their indices; 2 bits widen to 4.
bool ReadIndexed(TIFF* tif, const Layout& l, uint16_t photometric, Picture& out) {
    const PixelKind kind = IndexedKind(l.bits);
    const int bpp = BitsPerPixel(kind);
    AllocateRows(out, l.width, l.height, kind);
    const bool ok = ReadSampleRows(tif, l, [&](int y, const std::uint8_t* s) {
        std::uint8_t* dst = Row(out, y);
        for (int x = 0; x < l.width; ++x) {
            const int bit = x * bpp;
            dst[bit / 8] = static_cast<std::uint8_t>(dst[bit / 8] | s[x] << (8 - bpp - bit % 8));
        }
    });
    if (!ok)
        return false;
    Palette(tif, photometric, l.bits, out);
    out.kind = kind;
    return true;
}

// 8-bit RGB: Rgb24, or Argb32 when the fourth sample is alpha (associated alpha is divided out).
bool ReadRgb(TIFF* tif, const Layout& l, uint16_t alpha, Picture& out) {
    const PixelKind kind = alpha == EXTRASAMPLE_UNSPECIFIED ? PixelKind::Rgb24 : PixelKind::Argb32;
    AllocateRows(out, l.width, l.height, kind);
    const bool ok = ReadSampleRows(tif, l, [&](int y, const std::uint8_t* s) {
        std::uint8_t* dst = Row(out, y);
        for (int x = 0; x < l.width; ++x, s += l.samples) {
            if (kind == PixelKind::Rgb24) {
                dst[3 * x] = s[2], dst[3 * x + 1] = s[1], dst[3 * x + 2] = s[0];
                continue;
            }
            const unsigned a = s[3];
            std::uint8_t* p = dst + 4 * x;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = s[2 - c];
                p[c] = alpha == EXTRASAMPLE_UNASSALPHA ? std::uint8_t(v)
                       : a == 0                        ? 0
                                                       : std::uint8_t(std::min(255u, (v * 255 + a / 2) / a));
            }
            p[3] = std::uint8_t(a);
        }
    });
    if (!ok)
        return false;
    out.kind = kind;
    return true;
}

// Everything else through libtiff's RGBA reader: Argb32 when the picture has alpha, else Rgb32.
// Its colours come premultiplied by alpha (stored so, or multiplied by the reader for colour
// pictures) except for grey ones with unassociated alpha, which it passes as stored; the
// premultiplied ones are divided out again.
void ReadRgba(TIFF* tif, int width, int height, Source& source, Picture& out) {
    char why[1024] = "";
    TIFFRGBAImage img{};
    if (!TIFFRGBAImageOK(tif, why) || !TIFFRGBAImageBegin(&img, tif, 0, why)) {
        Fail(out, PictureError::Unsupported, std::string("TIFF: ") + why);
        return;
    }
    img.req_orientation = img.orientation; // rows as stored
    const bool hasAlpha = img.alpha != 0;
    const bool grey = img.photometric == PHOTOMETRIC_MINISBLACK || img.photometric == PHOTOMETRIC_MINISWHITE;
    const bool premultiplied =
        img.alpha == EXTRASAMPLE_ASSOCALPHA || (img.alpha == EXTRASAMPLE_UNASSALPHA && !grey);
    const PixelKind kind = hasAlpha ? PixelKind::Argb32 : PixelKind::Rgb32;
    AllocateRows(out, width, height, kind);
    const int ok = TIFFRGBAImageGet(&img, reinterpret_cast<uint32_t*>(out.rows.data()), uint32_t(width),
                                    uint32_t(height));
    TIFFRGBAImageEnd(&img);
    if (!ok) {
        Fail(out, PictureError::Corrupt, source.message);
        return;
    }
    for (std::size_t i = 0; i < out.rows.size(); i += 4) {
        std::uint8_t* p = &out.rows[i];
        uint32_t abgr;
        std::memcpy(&abgr, p, 4);
        const unsigned r = TIFFGetR(abgr), g = TIFFGetG(abgr), b = TIFFGetB(abgr),
                       a = hasAlpha ? TIFFGetA(abgr) : 255;
        auto straight = [a, premultiplied](unsigned v) {
            return !premultiplied ? v : a == 0 ? 0u : std::min(255u, (v * 255 + a / 2) / a);
        };
        p[0] = std::uint8_t(straight(b)), p[1] = std::uint8_t(straight(g)), p[2] = std::uint8_t(straight(r));
        p[3] = std::uint8_t(a);
    }
    out.kind = kind;
}

void Run(TIFF* tif, const PictureLimits& limits, Source& source, Picture& out) {
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (!AcceptSize(width, height, limits, out))
        return;
    uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT, photometric = 0;
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) {
        Fail(out, PictureError::Unsupported, "TIFF without a photometric interpretation");
        return;
    }
    Layout l{int(width),
             int(height),
             bits,
             samples,
             planar == PLANARCONFIG_SEPARATE,
             TIFFIsTiled(tif) != 0,
             int(width),
             0};
    uint32_t blockWidth = 0, blockHeight = 0;
    if (l.tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &blockWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &blockHeight);
        // Tiles far larger than the picture would make buffers the size check never saw.
        if (blockWidth == 0 || blockHeight == 0 || blockWidth > std::max(width, 256u) + 15 ||
            blockHeight > std::max(height, 256u) + 15) {
            Fail(out, PictureError::Corrupt, "TIFF tiles larger than the picture");
            return;
        }
        l.blockWidth = int(blockWidth);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &blockHeight);
        blockHeight = std::clamp(blockHeight, 1u, height);
    }
    l.blockHeight = int(blockHeight);

    const bool smallUnsigned = (bits == 1 || bits == 2 || bits == 4 || bits == 8) &&
                               (format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID);
    const bool indexed = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ||
                          photometric == PHOTOMETRIC_PALETTE) &&
                         samples == 1;
    const bool rgb = photometric == PHOTOMETRIC_RGB && bits == 8 && samples >= 3 && samples <= 4;
    bool ok = true;
    if (smallUnsigned && indexed) {
        ok = ReadIndexed(tif, l, photometric, out);
    } else if (smallUnsigned && rgb) {
        // A fourth sample not marked as alpha is read and ignored.
        uint16_t alpha = samples == 4 && extraCount >= 1 ? extra[0] : EXTRASAMPLE_UNSPECIFIED;
        if (alpha != EXTRASAMPLE_ASSOCALPHA && alpha != EXTRASAMPLE_UNASSALPHA)
            alpha = EXTRASAMPLE_UNSPECIFIED;
        ok = ReadRgb(tif, l, alpha, out);
    } else {
        ReadRgba(tif, int(width), int(height), source, out);
    }
    if (!ok)
        Fail(out, PictureError::Corrupt, source.message);
}

} // namespace

void DecodeTiff(std::FILE* file, const PictureLimits& limits, Picture& out) {
    Source source{file};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        Fail(out, PictureError::OutOfMemory, "Out of memory");
        return;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &source);
    // A bound on each of libtiff's own allocations (a strip of 64 million pixels at 16 bytes), the same
    // whatever the caller's limits, so that a file decodes alike under any limits its size meets.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t{1} << 30);
    TiffPtr tif(TIFFClientOpenExt("picture", "rm", &source, ReadProc, WriteProc, SeekProc, CloseProc,
                                  SizeProc, MapProc, UnmapProc, options));
    TIFFOpenOptionsFree(options);
    if (!tif) {
        Fail(out, PictureError::Corrupt, source.message);
        return;
    }
    Run(tif.get(), limits, source, out);
}

} // namespace backend::detail

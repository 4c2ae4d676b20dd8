// CImage::Load on TIFF files that libtiff writes here: the depth each kind arrives in, its colours in
// strips and tiles, contiguous and planar, under each compression; the first page of several; and
// clean failure on broken or oversized files.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atl/Image.h"
#include "image_load_support.h"

namespace {

using namespace image_test;

// 20 x 18: two tiles of 16 across and down, the right and bottom ones cut; strips of 4 rows, the
// last one short.
constexpr int kW = 20, kH = 18, kTile = 16, kRowsPerStrip = 4;

enum class Content { Distinct, Quadrants }; // Quadrants: solid 8 x 8 blocks, for lossy JPEG

struct TiffSpec {
    const char* name;
    uint16_t photometric = PHOTOMETRIC_RGB;
    int bits = 8, samples = 3;
    uint16_t extra = EXTRASAMPLE_UNSPECIFIED; // the last sample's meaning when there is one beyond colour
    bool planar = false, tiled = false;
    uint16_t compression = COMPRESSION_NONE;
    int expectedBpp = 24;
    int tolerance = 0;
    Content content = Content::Distinct;
    bool eightBitColormap = false; // a colormap whose 16-bit entries hold 8-bit values
    int width = kW, height = kH;
    int rowsPerStrip = kRowsPerStrip;
};

int ColourSamples(const TiffSpec& s) {
    return s.photometric == PHOTOMETRIC_RGB ? 3 : s.photometric == PHOTOMETRIC_SEPARATED ? 4 : 1;
}

// Colour of pixel (x, y) as 8-bit channels; for one-sample kinds r holds the sample value.
Rgba Source(const TiffSpec& s, int x, int y, int page = 0) {
    if (s.content == Content::Quadrants) {
        static const Rgba q[4] = {{200, 30, 40}, {20, 180, 60}, {40, 60, 210}, {230, 220, 30}};
        return q[(y / 8) * 2 + x / 8];
    }
    const int alpha = 128 + (x * 5 + y * 3) % 128; // high enough that premultiplying keeps the colour
    if (ColourSamples(s) == 1)
        return {(x + 3 * y + page) % (1 << std::min(s.bits, 8)), 0, 0, alpha};
    return {(x * 13 + y * 3 + page * 50) & 255, (y * 14 + x) & 255, (x * y * 5 + 7) & 255, alpha};
}

Rgba PaletteEntry(int i) {
    return {(i * 37 + 11) & 255, (i * 91) & 255, 255 - i};
}

bool HasAlpha(const TiffSpec& s) {
    return s.extra == EXTRASAMPLE_ASSOCALPHA || s.extra == EXTRASAMPLE_UNASSALPHA;
}

// The samples of one pixel as stored, widened to the file's bits.
std::vector<unsigned> Stored(const TiffSpec& s, int x, int y, int page) {
    const Rgba c = Source(s, x, y, page);
    const bool premultiply = s.extra == EXTRASAMPLE_ASSOCALPHA;
    auto colour = [&](int v) { return unsigned(premultiply ? (v * c.a + 127) / 255 : v); };
    std::vector<unsigned> v;
    if (s.photometric == PHOTOMETRIC_RGB)
        v = {colour(c.r), colour(c.g), colour(c.b)};
    else if (s.photometric == PHOTOMETRIC_SEPARATED)
        v = {unsigned(255 - c.r), unsigned(255 - c.g), unsigned(255 - c.b), 0}; // no black ink
    else
        v = {ColourSamples(s) == 1 && s.bits <= 8 ? unsigned(c.r) : colour(c.r)};
    while (int(v.size()) < s.samples)
        v.push_back(HasAlpha(s) ? unsigned(c.a) : 77u);
    if (s.bits == 16)
        for (unsigned& e : v)
            e *= 257;
    return v;
}

// Packs the samples of `row` (x from x0, n pixels) for one plane (-1: all, interleaved), MSB first.
Bytes PackRow(const TiffSpec& s, int y, int x0, int n, int plane, int page) {
    Bytes out;
    unsigned acc = 0;
    int bits = 0;
    auto put = [&](unsigned v) {
        if (s.bits == 16) {
            out.push_back(std::uint8_t(v)); // the writer's native (little-endian) order
            out.push_back(std::uint8_t(v >> 8));
            return;
        }
        acc = acc << s.bits | v;
        for (bits += s.bits; bits >= 8; bits -= 8)
            out.push_back(std::uint8_t(acc >> (bits - 8)));
    };
    for (int x = x0; x < x0 + n; ++x) {
        const std::vector<unsigned> v =
            x < s.width ? Stored(s, x, y, page) : std::vector<unsigned>(s.samples, 0);
        for (int i = 0; i < s.samples; ++i)
            if (plane < 0 || plane == i)
                put(v[i]);
    }
    if (bits > 0)
        out.push_back(std::uint8_t(acc << (8 - bits)));
    return out;
}

void WritePage(TIFF* t, const TiffSpec& s, int page) {
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(s.bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s.samples));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, s.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, s.compression);
    if (s.compression == COMPRESSION_JPEG) {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, 1, 1); // chroma at full size: no blur at block edges
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, 100);
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB); // we give RGB, libtiff converts
    } else {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, s.photometric);
    }
    if (s.samples > ColourSamples(s)) {
        const uint16_t extra[1] = {s.extra};
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<uint16_t> red, green, blue;
    if (s.photometric == PHOTOMETRIC_PALETTE) {
        const int scale = s.eightBitColormap ? 1 : 257;
        for (int i = 0; i < 1 << s.bits; ++i) {
            red.push_back(uint16_t(PaletteEntry(i).r * scale));
            green.push_back(uint16_t(PaletteEntry(i).g * scale));
            blue.push_back(uint16_t(PaletteEntry(i).b * scale));
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    const int planes = s.planar ? s.samples : 1;
    if (s.tiled) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, uint32_t(kTile));
        TIFFSetField(t, TIFFTAG_TILELENGTH, uint32_t(kTile));
        for (int plane = 0; plane < planes; ++plane)
            for (int ty = 0; ty < s.height; ty += kTile)
                for (int tx = 0; tx < s.width; tx += kTile) {
                    Bytes tile;
                    for (int y = ty; y < ty + kTile; ++y) {
                        const Bytes row =
                            y < s.height
                                ? PackRow(s, y, tx, kTile, s.planar ? plane : -1, page)
                                : Bytes(PackRow(s, 0, tx, kTile, s.planar ? plane : -1, page).size());
                        tile.insert(tile.end(), row.begin(), row.end());
                    }
                    TIFFWriteTile(t, tile.data(), uint32_t(tx), uint32_t(ty), 0, uint16_t(plane));
                }
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(s.rowsPerStrip));
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < s.height; ++y) {
                Bytes row = PackRow(s, y, 0, s.width, s.planar ? plane : -1, page);
                TIFFWriteScanline(t, row.data(), uint32_t(y), uint16_t(plane));
            }
    }
    TIFFWriteDirectory(t);
}

Bytes Tiff(const TiffSpec& s, int pages = 1) {
    TempDir dir;
    const std::string path = (dir.Path() / "out.tif").string();
    TIFF* t = TIFFOpen(path.c_str(), "w");
    for (int page = 0; page < pages; ++page)
        WritePage(t, s, page);
    TIFFClose(t);
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What the loaded pixel must be.
Rgba Expected(const TiffSpec& s, int x, int y) {
    const Rgba c = Source(s, x, y);
    if (s.photometric == PHOTOMETRIC_PALETTE)
        return PaletteEntry(c.r);
    if (ColourSamples(s) == 1 && s.samples == 1) {
        const int most = (1 << s.bits) - 1;
        const int level = (s.photometric == PHOTOMETRIC_MINISWHITE ? most - c.r : c.r) * 255 / most;
        return {level, level, level};
    }
    if (ColourSamples(s) == 1) // grey with alpha
        return {c.r, c.r, c.r, c.a};
    return {c.r, c.g, c.b, HasAlpha(s) ? c.a : 255};
}

const TiffSpec kKinds[] = {
    {.name = "bilevel", .photometric = PHOTOMETRIC_MINISBLACK, .bits = 1, .samples = 1, .expectedBpp = 1},
    {.name = "bilevel white is zero, group 4",
     .photometric = PHOTOMETRIC_MINISWHITE,
     .bits = 1,
     .samples = 1,
     .compression = COMPRESSION_CCITTFAX4,
     .expectedBpp = 1},
    {.name = "grey 2 bits widen to 4",
     .photometric = PHOTOMETRIC_MINISBLACK,
     .bits = 2,
     .samples = 1,
     .expectedBpp = 4},
    {.name = "grey 4 bits, tiled",
     .photometric = PHOTOMETRIC_MINISBLACK,
     .bits = 4,
     .samples = 1,
     .tiled = true,
     .expectedBpp = 4},
    {.name = "grey 8 bits, packbits",
     .photometric = PHOTOMETRIC_MINISBLACK,
     .bits = 8,
     .samples = 1,
     .compression = COMPRESSION_PACKBITS,
     .expectedBpp = 8},
    {.name = "palette 1 bit", .photometric = PHOTOMETRIC_PALETTE, .bits = 1, .samples = 1, .expectedBpp = 1},
    {.name = "palette 4 bits, lzw, tiled",
     .photometric = PHOTOMETRIC_PALETTE,
     .bits = 4,
     .samples = 1,
     .tiled = true,
     .compression = COMPRESSION_LZW,
     .expectedBpp = 4},
    {.name = "palette 8 bits, deflate",
     .photometric = PHOTOMETRIC_PALETTE,
     .bits = 8,
     .samples = 1,
     .compression = COMPRESSION_ADOBE_DEFLATE,
     .expectedBpp = 8},
    {.name = "palette 8 bits, map of 8-bit values",
     .photometric = PHOTOMETRIC_PALETTE,
     .bits = 8,
     .samples = 1,
     .expectedBpp = 8,
     .eightBitColormap = true},
    {.name = "rgb"},
    {.name = "rgb, lzw", .compression = COMPRESSION_LZW},
    {.name = "rgb, tiled, deflate", .tiled = true, .compression = COMPRESSION_ADOBE_DEFLATE},
    {.name = "rgb, planar", .planar = true},
    {.name = "rgb, planar, tiled", .planar = true, .tiled = true},
    {.name = "rgb and an unspecified sample", .samples = 4},
    {.name = "rgba", .samples = 4, .extra = EXTRASAMPLE_UNASSALPHA, .expectedBpp = 32},
    {.name = "rgba, planar, tiled",
     .samples = 4,
     .extra = EXTRASAMPLE_UNASSALPHA,
     .planar = true,
     .tiled = true,
     .expectedBpp = 32},
    {.name = "rgba premultiplied",
     .samples = 4,
     .extra = EXTRASAMPLE_ASSOCALPHA,
     .expectedBpp = 32,
     .tolerance = 1},
    {.name = "rgb 16 bits", .bits = 16, .expectedBpp = 32, .tolerance = 0},
    {.name = "grey with alpha",
     .photometric = PHOTOMETRIC_MINISBLACK,
     .samples = 2,
     .extra = EXTRASAMPLE_UNASSALPHA,
     .expectedBpp = 32,
     .tolerance = 1},
    {.name = "cmyk", .photometric = PHOTOMETRIC_SEPARATED, .samples = 4, .expectedBpp = 32, .tolerance = 1},
    {.name = "jpeg (ycbcr)",
     .compression = COMPRESSION_JPEG,
     .expectedBpp = 32,
     .tolerance = 4,
     .content = Content::Quadrants,
     .width = 16,
     .height = 16,
     .rowsPerStrip = 16},
};

TEST(TiffLoad, EachKindArrivesAtItsDepthWithItsColours) {
    TempDir dir;
    for (const TiffSpec& s : kKinds) {
        SCOPED_TRACE(s.name);
        CImage image;
        ASSERT_EQ(image.Load(Widen(dir.Write("picture.tif", Tiff(s))).c_str()), S_OK)
            << CImage::GetLastLoadError();
        ASSERT_EQ(image.GetBPP(), s.expectedBpp);
        ASSERT_EQ(image.GetWidth(), s.width);
        ASSERT_EQ(image.GetHeight(), s.height);
        ASSERT_LT(image.GetPitch(), 0);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const Rgba got = PixelAt(image, x, y), want = Expected(s, x, y);
                ASSERT_NEAR(got.r, want.r, s.tolerance) << "at " << x << ", " << y << ": " << got;
                ASSERT_NEAR(got.g, want.g, s.tolerance) << "at " << x << ", " << y << ": " << got;
                ASSERT_NEAR(got.b, want.b, s.tolerance) << "at " << x << ", " << y << ": " << got;
                ASSERT_NEAR(got.a, want.a, s.tolerance) << "at " << x << ", " << y << ": " << got;
            }
    }
}

TEST(TiffLoad, SeveralPagesGiveTheFirst) {
    TempDir dir;
    const TiffSpec s{.name = "two pages"};
    CImage image;
    ASSERT_EQ(image.Load(Widen(dir.Write("pages.tif", Tiff(s, 2))).c_str()), S_OK)
        << CImage::GetLastLoadError();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(PixelAt(image, x, y), Expected(s, x, y)) << "at " << x << ", " << y;
}

// A tag of a written file's first directory set to one long value.
Bytes WithTag(Bytes b, uint16_t tag, std::uint32_t value) {
    const std::uint32_t ifd = b[4] | b[5] << 8 | b[6] << 16 | std::uint32_t(b[7]) << 24;
    const unsigned count = b[ifd] | b[ifd + 1] << 8;
    for (unsigned i = 0; i < count; ++i) {
        std::uint8_t* e = &b[ifd + 2 + 12 * i];
        if ((e[0] | e[1] << 8) != tag)
            continue;
        const Bytes entry = {std::uint8_t(tag),
                             std::uint8_t(tag >> 8),
                             TIFF_LONG,
                             0,
                             1,
                             0,
                             0,
                             0,
                             std::uint8_t(value),
                             std::uint8_t(value >> 8),
                             std::uint8_t(value >> 16),
                             std::uint8_t(value >> 24)};
        std::copy(entry.begin(), entry.end(), e);
        return b;
    }
    ADD_FAILURE() << "no tag " << tag;
    return b;
}

TEST(TiffLoad, BrokenOrOversizedFilesFail) {
    const Bytes rgb = Tiff({.name = "rgb"});
    const Bytes tiled = Tiff({.name = "tiled", .tiled = true});
    const Bytes oneStrip = Tiff({.name = "one strip", .rowsPerStrip = kH});
    ExpectEachLoadFails({
        {"header only", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}, E_FAIL},
        {"directory beyond the end", Bytes{'M', 'M', 0, 42, 0, 0, 1, 0}, E_FAIL},
        {"directory cut", Truncated(rgb, rgb.size() - 20), E_FAIL},
        {"strip running past the end",
         WithTag(oneStrip, TIFFTAG_STRIPOFFSETS, std::uint32_t(oneStrip.size() - 100)), E_FAIL},
        {"60000 x 60000", WithTag(WithTag(rgb, TIFFTAG_IMAGEWIDTH, 60000), TIFFTAG_IMAGELENGTH, 60000),
         E_OUTOFMEMORY},
        {"over the pixel count",
         WithTag(WithTag(rgb, TIFFTAG_IMAGEWIDTH, CImage::kMaxSide), TIFFTAG_IMAGELENGTH,
                 std::uint32_t(CImage::kMaxPixels / CImage::kMaxSide + 1)),
         E_OUTOFMEMORY},
        {"tiles far larger than the picture",
         WithTag(WithTag(tiled, TIFFTAG_TILEWIDTH, 1 << 20), TIFFTAG_TILELENGTH, 1 << 20), E_FAIL},
        {"no width", WithTag(rgb, TIFFTAG_IMAGEWIDTH, 0), E_FAIL},
    });
}

} // namespace

// CImage::Load on ICO files written here: which image of the file is taken, its colours and its mask
// or alpha at 32 bpp whatever the image's depth, PNG images, and clean failure on broken files.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "atl/Image.h"
#include "image_load_support.h"

namespace {

using namespace image_test;

// Each image's colours depend on its size and depth, so that the test sees which one was taken.
Rgba ColourOf(int x, int y, int w, int bits) {
    return {(x * 9 + bits) & 255, (y * 7 + w) & 255, (x + y * 3) * 5 & 255};
}
bool Masked(int x, int y) {
    return (x + 2 * y) % 5 == 0;
}
int AlphaOf(int x, int y) {
    return (x * 17 + y * 29) & 255;
}

// A palette entry i; pixel (x, y) of an indexed image uses index (x + 3y) mod colours.
Rgba PaletteEntry(int i, int bits) {
    return {(i * 53 + bits) & 255, (i * 31) & 255, (255 - i * 11) & 255};
}
int IndexOf(int x, int y, int bits) {
    return (x + 3 * y) % (1 << bits);
}

struct DibSpec {
    int width, height, bits;
    bool ownAlpha = false; // 32 bits: the fourth bytes hold alpha (else they are 0 and the mask decides)
    bool withMask = true;  // the AND mask follows the colours
    std::uint32_t compression = 0;
};

Rgba ExpectedDib(const DibSpec& s, int x, int y) {
    Rgba c = s.bits <= 8 ? PaletteEntry(IndexOf(x, y, s.bits), s.bits) : ColourOf(x, y, s.width, s.bits);
    if (s.bits == 16)
        c = {c.r >> 3 << 3 | c.r >> 5, c.g >> 3 << 3 | c.g >> 5, c.b >> 3 << 3 | c.b >> 5};
    c.a = s.ownAlpha ? AlphaOf(x, y) : s.withMask && Masked(x, y) ? 0 : 255;
    return c;
}

Bytes Dib(const DibSpec& s) {
    Bytes b;
    Put32(b, 40);
    Put32(b, std::uint32_t(s.width));
    Put32(b, std::uint32_t(2 * s.height)); // colours and mask
    Put16(b, 1);
    Put16(b, unsigned(s.bits));
    Put32(b, s.compression);
    for (int i = 0; i < 5; ++i)
        Put32(b, 0);
    if (s.bits <= 8)
        for (int i = 0; i < 1 << s.bits; ++i) {
            const Rgba c = PaletteEntry(i, s.bits);
            b.insert(b.end(), {std::uint8_t(c.b), std::uint8_t(c.g), std::uint8_t(c.r), 0});
        }
    const std::size_t stride = (std::size_t(s.width) * s.bits + 31) / 32 * 4;
    for (int y = s.height - 1; y >= 0; --y) { // bottom row first
        Bytes row(stride, 0);
        for (int x = 0; x < s.width; ++x) {
            const Rgba c = ColourOf(x, y, s.width, s.bits);
            if (s.bits <= 8) {
                row[x * s.bits / 8] |= std::uint8_t(IndexOf(x, y, s.bits) << (8 - s.bits - x * s.bits % 8));
            } else if (s.bits == 16) {
                const unsigned v = (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3;
                row[2 * x] = std::uint8_t(v), row[2 * x + 1] = std::uint8_t(v >> 8);
            } else {
                std::uint8_t* p = &row[std::size_t(x) * (s.bits / 8)];
                p[0] = std::uint8_t(c.b), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.r);
                if (s.bits == 32)
                    p[3] = std::uint8_t(s.ownAlpha ? AlphaOf(x, y) : 0);
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    if (s.withMask) {
        const std::size_t maskStride = (std::size_t(s.width) + 31) / 32 * 4;
        for (int y = s.height - 1; y >= 0; --y) {
            Bytes row(maskStride, 0);
            for (int x = 0; x < s.width; ++x)
                if (Masked(x, y))
                    row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
            b.insert(b.end(), row.begin(), row.end());
        }
    }
    return b;
}

// An RGBA PNG through libpng; alpha as AlphaOf.
Bytes Png(int w, int h) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = ColourOf(x, y, w, 32);
            row[4 * x] = png_byte(c.r), row[4 * x + 1] = png_byte(c.g), row[4 * x + 2] = png_byte(c.b);
            row[4 * x + 3] = png_byte(AlphaOf(x, y));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Image {
    Bytes data;
    int dirWidth, dirHeight, dirBits; // what the directory claims (0 = 256)
};

Bytes Ico(const std::vector<Image>& images, unsigned type = 1) {
    Bytes b;
    Put16(b, 0);
    Put16(b, type);
    Put16(b, unsigned(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const Image& i : images) {
        b.insert(b.end(), {std::uint8_t(i.dirWidth), std::uint8_t(i.dirHeight), 0, 0});
        Put16(b, 1);
        Put16(b, unsigned(i.dirBits));
        Put32(b, std::uint32_t(i.data.size()));
        Put32(b, offset);
        offset += std::uint32_t(i.data.size());
    }
    for (const Image& i : images)
        b.insert(b.end(), i.data.begin(), i.data.end());
    return b;
}

Image DibImage(const DibSpec& s) {
    return {Dib(s), s.width, s.height, s.bits};
}

void ExpectDib(CImage& image, const DibSpec& s) {
    ASSERT_EQ(image.GetBPP(), 32);
    ASSERT_EQ(image.GetWidth(), s.width);
    ASSERT_EQ(image.GetHeight(), s.height);
    ASSERT_LT(image.GetPitch(), 0);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            ASSERT_EQ(PixelAt(image, x, y), ExpectedDib(s, x, y)) << "at " << x << ", " << y;
}

TEST(IcoLoad, EveryDepthArrivesAt32BitsWithItsMaskOrAlpha) {
    const DibSpec kinds[] = {
        {.width = 13, .height = 5, .bits = 1},
        {.width = 13, .height = 5, .bits = 4},
        {.width = 13, .height = 5, .bits = 8},
        {.width = 13, .height = 5, .bits = 16},
        {.width = 13, .height = 5, .bits = 24},
        {.width = 13, .height = 5, .bits = 32},
        {.width = 13, .height = 5, .bits = 32, .ownAlpha = true},
        {.width = 13, .height = 5, .bits = 24, .withMask = false}, // cut off by the end: opaque
    };
    TempDir dir;
    for (const DibSpec& s : kinds) {
        SCOPED_TRACE(std::to_string(s.bits) + " bits" + (s.ownAlpha ? ", own alpha" : "") +
                     (s.withMask ? "" : ", no mask"));
        CImage image;
        ASSERT_EQ(image.Load(Widen(dir.Write("icon.ico", Ico({DibImage(s)}))).c_str()), S_OK)
            << CImage::GetLastLoadError();
        ExpectDib(image, s);
    }
}

TEST(IcoLoad, TakesTheLargestImageAndAtThatSizeTheDeepest) {
    const DibSpec small32{.width = 16, .height = 16, .bits = 32, .ownAlpha = true};
    const DibSpec big4{.width = 32, .height = 32, .bits = 4};
    const DibSpec big8{.width = 32, .height = 32, .bits = 8};
    const DibSpec big8again{.width = 32, .height = 32, .bits = 8, .withMask = false};
    const DibSpec wide{.width = 40, .height = 24, .bits = 8}; // 960 pixels: fewer than 32 x 32
    TempDir dir;
    {
        SCOPED_TRACE("deepest of the largest, wherever it stands");
        CImage image;
        ASSERT_EQ(image.Load(Widen(dir.Write("a.ico", Ico({DibImage(small32), DibImage(big4), DibImage(wide),
                                                           DibImage(big8), DibImage(big8again)})))
                                 .c_str()),
                  S_OK);
        ExpectDib(image, big8); // the first of two equal ones
    }
    {
        SCOPED_TRACE("the images' own sizes decide, not the directory's");
        Image lying = DibImage(small32);
        lying.dirWidth = lying.dirHeight = 0; // claims 256 x 256
        CImage image;
        ASSERT_EQ(image.Load(Widen(dir.Write("b.ico", Ico({lying, DibImage(big4)}))).c_str()), S_OK);
        ExpectDib(image, big4);
    }
    {
        SCOPED_TRACE("a PNG image counts by its own header and keeps its alpha");
        CImage image;
        ASSERT_EQ(
            image.Load(Widen(dir.Write("c.ico", Ico({DibImage(big8), {Png(48, 40), 48, 40, 32}}))).c_str()),
            S_OK)
            << CImage::GetLastLoadError();
        ASSERT_EQ(image.GetBPP(), 32);
        ASSERT_EQ(image.GetWidth(), 48);
        ASSERT_EQ(image.GetHeight(), 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                Rgba want = ColourOf(x, y, 48, 32);
                want.a = AlphaOf(x, y);
                ASSERT_EQ(PixelAt(image, x, y), want) << "at " << x << ", " << y;
            }
    }
}

TEST(IcoLoad, BrokenOrOversizedFilesFail) {
    const Bytes good = Ico({DibImage({.width = 8, .height = 8, .bits = 24})});
    Image huge = DibImage({.width = 8, .height = 8, .bits = 24});
    huge.data[4] = 0x60, huge.data[5] = 0xEA;                       // 60000 wide
    huge.data[8] = 0xC0, huge.data[9] = 0xD4, huge.data[10] = 0x01; // 60000 high, twice
    Image rle = DibImage({.width = 8, .height = 8, .bits = 8, .compression = 1});
    Image cutColours = DibImage({.width = 8, .height = 8, .bits = 24});
    cutColours.data.resize(40 + 8 * 24 / 2);
    ExpectEachLoadFails({
        {"no images", Ico({}), E_FAIL},
        {"directory cut", Truncated(good, 14), E_FAIL},
        {"image beyond the end", Truncated(good, 6 + 16 + 20), E_FAIL},
        {"colours cut", Ico({cutColours}), E_FAIL},
        {"compressed image", Ico({rle}), E_FAIL},
        {"a cursor", Ico({DibImage({.width = 8, .height = 8, .bits = 24})}, 2), E_FAIL},
        {"largest image beyond the limits", Ico({DibImage({.width = 8, .height = 8, .bits = 24}), huge}),
         E_OUTOFMEMORY},
    });
}

} // namespace

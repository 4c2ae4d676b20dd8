// Reading pixels of pictures at every supported depth, either row order, with padded rows.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImagePixelReader.h"

namespace {

RGBQUAD Entry(int k) {
    return RGBQUAD{BYTE(k), BYTE(255 - k), BYTE(k ^ 0x5A), 0xEE};
}
COLORREF EntryColor(int k) {
    return RGB(k ^ 0x5A, 255 - k, k);
}

// A w x h picture at `bpp` whose memory is reached directly: row y (0 = top) of the picture.
struct Picture {
    CImage image;
    HBITMAP bitmap = nullptr; // the image's, attached
    BYTE* raw = nullptr;
    int width, height, bpp, stride;
    bool bottomUp;
    // At 8 bpp or less the colour table holds entry(k) at k.
    Picture(int w, int h, int depth, bool bottomUpRows, RGBQUAD (*entry)(int) = Entry)
        : width(w), height(h), bpp(depth), stride((w * depth + 31) / 32 * 4), bottomUp(bottomUpRows) {
        std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bmi = reinterpret_cast<BITMAPINFO*>(storage.data());
        bmi->bmiHeader = {
            sizeof(BITMAPINFOHEADER), w, bottomUp ? h : -h, 1, WORD(depth), BI_RGB, 0, 0, 0, 0, 0};
        for (int k = 0; k < 256; ++k)
            bmi->bmiColors[k] = entry(k);
        void* bits = nullptr;
        // GDI need not report a top-down section's orientation back (Wine's GetObjectW gives a
        // positive biHeight), so the picture states it, as CImage::Create does.
        bitmap = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        image.Attach(bitmap, bottomUp ? CImage::DIBOR_BOTTOMUP : CImage::DIBOR_TOPDOWN);
        raw = static_cast<BYTE*>(bits);
        std::memset(raw, 0xFF, static_cast<std::size_t>(stride) * h); // padding must never be read
    }
    BYTE* Row(int y) { return raw + static_cast<std::ptrdiff_t>(bottomUp ? height - 1 - y : y) * stride; }
};

TEST(PixelReader, DecodesTheBitsOfEachDepth) {
    struct Case {
        int bpp;
        std::vector<BYTE> firstBytes;
        std::vector<COLORREF> firstPixels;
    };
    const COLORREF e0 = EntryColor(0), e1 = EntryColor(1);
    const Case cases[] = {
        {1, {0xA0}, {e1, e0, e1, e0, e0, e0, e0, e0}},
        {1, {0x01, 0x80}, {e0, e0, e0, e0, e0, e0, e0, e1, e1, e0}},
        {4, {0x3C, 0xF0}, {EntryColor(3), EntryColor(12), EntryColor(15), e0}},
        {8, {5, 255, 0}, {EntryColor(5), EntryColor(255), e0}},
        // 16 bpp: x1r5g5b5, each field widened as (v << 3) | (v >> 2)
        {16,
         {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x00, 0x80, 0x21, 0x40},
         {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0), RGB(132, 8, 8)}},
        {24, {0x10, 0x20, 0x30, 0xFF, 0x00, 0x80}, {RGB(0x30, 0x20, 0x10), RGB(0x80, 0x00, 0xFF)}},
        {32,
         {0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03, 0x04},
         {RGB(0x30, 0x20, 0x10), RGB(0x03, 0x02, 0x01)}},
    };
    for (const Case& c : cases) {
        Picture picture(10, 1, c.bpp, true);
        std::memcpy(picture.Row(0), c.firstBytes.data(), c.firstBytes.size());
        CImagePixelReader reader(picture.image);
        for (std::size_t x = 0; x < c.firstPixels.size(); ++x)
            EXPECT_EQ(reader.GetColor(int(x), 0), c.firstPixels[x]) << c.bpp << " bpp, pixel " << x;
    }
}

TEST(PixelReader, EntryFiveOfTheColourTable) {
    Picture picture(3, 2, 8, true, [](int k) { return k == 5 ? RGBQUAD{0x11, 0x22, 0x33, 0} : Entry(k); });
    picture.Row(1)[2] = 5;
    EXPECT_EQ(CImagePixelReader(picture.image).GetColor(2, 1), COLORREF{0x112233});
}

// Writes pixel value v at (x, y) in the depth's own layout: a colour-table index for 1, 4 and 8 bpp,
// otherwise the raw pixel (x1r5g5b5, or blue-green-red bytes), top bits included: they must be ignored.
void Put(Picture& p, int x, int y, unsigned v) {
    BYTE* row = p.Row(y);
    switch (p.bpp) {
    case 1:
        row[x / 8] = BYTE((row[x / 8] & ~(0x80 >> (x % 8))) | ((v & 1) << (7 - x % 8)));
        break;
    case 4:
        row[x / 2] = BYTE(x % 2 ? (row[x / 2] & 0xF0) | (v & 15) : (row[x / 2] & 0x0F) | (v & 15) << 4);
        break;
    case 8:
        row[x] = BYTE(v);
        break;
    case 16:
        row[2 * x] = BYTE(v);
        row[2 * x + 1] = BYTE(v >> 8);
        break;
    default:
        std::memcpy(row + p.bpp / 8 * x, &v, p.bpp / 8);
    }
}

COLORREF Expected(int bpp, unsigned v) {
    const auto widen = [](unsigned f) { return BYTE((f << 3) | (f >> 2)); };
    switch (bpp) {
    case 1:
    case 4:
    case 8:
        return EntryColor(int(v));
    case 16:
        return RGB(widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31));
    default:
        return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
    }
}

TEST(PixelReader, FindsEveryRowInEitherOrderWithPaddedStrides) {
    for (int bpp : {1, 4, 8, 16, 24, 32})
        for (bool bottomUp : {true, false})
            for (int width : {5, 9, 13}) {
                const int height = 4;
                Picture picture(width, height, bpp, bottomUp);
                const unsigned mask = bpp <= 8    ? (1u << bpp) - 1
                                      : bpp == 16 ? 0xFFFF
                                      : bpp == 24 ? 0xFFFFFF
                                                  : ~0u;
                const auto value = [&](int x, int y) {
                    return (x * 37u + y * 101u + 7u) * 2654435761u >> 8 & mask;
                };
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        Put(picture, x, y, value(x, y));
                CImagePixelReader reader(picture.image);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        ASSERT_EQ(reader.GetColor(x, y), Expected(bpp, value(x, y)))
                            << bpp << " bpp, " << (bottomUp ? "bottom-up" : "top-down") << ", width " << width
                            << ", pixel " << x << ", " << y;
            }
}

TEST(PixelReader, GivesTheImageDCBackWhenDestroyed) {
    Picture picture(4, 4, 8, true);
    HDC probe = CreateCompatibleDC(nullptr);
    {
        CImagePixelReader reader(picture.image);
        EXPECT_EQ(SelectObject(probe, picture.bitmap), nullptr) << "held in the image's own DC";
    }
    HGDIOBJ stock = SelectObject(probe, picture.bitmap);
    EXPECT_NE(stock, nullptr) << "no longer selected anywhere";
    SelectObject(probe, stock);
    DeleteDC(probe);
}

} // namespace

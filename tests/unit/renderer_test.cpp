// The render surface: building from pictures, drawing the output buffer, rebuilding, empty pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/canvas.h"
#include "Renderer.h"

namespace {

// Two colours every depth can hold exactly, 16 bpp included: (132, 66, 8) is (16, 8, 1) widened.
const COLORREF kInk = RGB(132, 66, 8), kPaper = RGB(255, 255, 255);
bool IsInk(int x, int y) {
    return (x * 3 + y * 5) % 7 < 3;
}
std::uint32_t WordOf(COLORREF c) {
    return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

// A w x h bottom-up DIB section at `bpp`; with a colour table, 0 is paper and 1 ink.
HBITMAP PaperAndInkSection(int w, int h, int bpp) {
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(storage.data());
    bmi->bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
    bmi->bmiColors[0] = {255, 255, 255, 0};
    bmi->bmiColors[1] = {8, 66, 132, 0};
    return CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// A w x h bottom-up picture at `bpp` drawn in ink and paper by IsInk.
void Draw(CImage& image, int w, int h, int bpp) {
    image.Attach(PaperAndInkSection(w, h, bpp), CImage::DIBOR_BOTTOMUP);
    ASSERT_NE(image.GetBits(), nullptr);
    for (int y = 0; y < h; ++y) {
        BYTE* row = static_cast<BYTE*>(image.GetBits()) + static_cast<std::ptrdiff_t>(y) * image.GetPitch();
        for (int x = 0; x < w; ++x) {
            const bool ink = IsInk(x, y);
            switch (bpp) {
            case 1:
                row[x / 8] = BYTE(row[x / 8] | (ink ? 0x80 >> (x % 8) : 0));
                break;
            case 4:
                row[x / 2] = BYTE(row[x / 2] | (ink ? (x % 2 ? 0x01 : 0x10) : 0));
                break;
            case 8:
                row[x] = ink;
                break;
            case 16: {
                const unsigned v = ink ? (16u << 10 | 8u << 5 | 1u) : 0x7FFF;
                row[2 * x] = BYTE(v);
                row[2 * x + 1] = BYTE(v >> 8);
                break;
            }
            default: {
                const COLORREF c = ink ? kInk : kPaper;
                BYTE* p = row + bpp / 8 * x;
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
            }
        }
    }
}

std::vector<std::uint32_t> Expected(int w, int h) {
    std::vector<std::uint32_t> words;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            words.push_back(WordOf(IsInk(x, y) ? kInk : kPaper));
    return words;
}

std::vector<std::uint32_t> Array(const std::uint32_t* p, const CRenderer& r) {
    return std::vector<std::uint32_t>(p, p + r.m_nWidth * r.m_nHeight);
}

using testing_support::Canvas;
// What a canvas holds where nothing was drawn.
constexpr std::uint32_t kSentinel = 0x00ABCDEF;

TEST(Renderer, BuildGivesTheSameWordsFromEveryDepth) {
    const int w = 11, h = 4; // rows that need padding at every depth below 32
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        CImage image;
        Draw(image, w, h, bpp);
        CRenderer renderer;
        renderer.Build(image, nullptr);
        ASSERT_EQ(renderer.m_nWidth, w);
        ASSERT_EQ(renderer.m_nHeight, h);
        EXPECT_EQ(Array(renderer.m_pDibBits, renderer), Expected(w, h)) << bpp << " bpp";
        EXPECT_EQ(Array(renderer.m_pOutput, renderer), Expected(w, h)) << bpp << " bpp";
    }
}

TEST(Renderer, HeaderDescribesABottomUp32BppPicture) {
    CImage image;
    Draw(image, 7, 3, 24);
    CRenderer renderer;
    renderer.Build(image, nullptr);
    const BITMAPINFOHEADER& h = renderer.m_bmi.bmiHeader;
    const BITMAPINFOHEADER expected{40, 7, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&h, &expected, sizeof h), 0);
}

TEST(Renderer, PresentDrawsTheOutputMirroredAtTheOrigin) {
    CImage image;
    Draw(image, 5, 3, 8);
    CRenderer renderer;
    renderer.Build(image, nullptr);
    for (int k = 0; k < 15; ++k)
        renderer.m_pOutput[k] = 0x010000u * k + 7; // distinct from the source, which is never drawn
    Canvas canvas(9, 6, kSentinel);
    EXPECT_EQ(renderer.Present(POINT{3, 2}, canvas.dc), 3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 2 && y < 5;
            // Array row r is drawn on line 2 + (3 - 1 - r).
            const std::uint32_t expected = inside ? renderer.m_pOutput[(4 - y) * 5 + (x - 3)] : kSentinel;
            EXPECT_EQ(canvas.At(x, y), expected) << x << ", " << y;
        }
}

TEST(Renderer, NothingIsDrawnWithoutASurface) {
    Canvas canvas(4, 4, kSentinel);
    CRenderer never;
    EXPECT_EQ(never.Present(POINT{0, 0}, canvas.dc), 0);

    CImage empty; // a picture without pixels
    CRenderer zero;
    zero.Build(empty, nullptr);
    EXPECT_EQ(zero.m_nWidth, 0);
    EXPECT_EQ(zero.m_hDib, nullptr);
    EXPECT_EQ(zero.m_pOutput, nullptr);
    EXPECT_EQ(zero.Present(POINT{0, 0}, canvas.dc), 0);
    EXPECT_EQ(std::vector<std::uint32_t>(canvas.bits, canvas.bits + 16),
              std::vector<std::uint32_t>(16, kSentinel));
}

TEST(Renderer, RebuildAtAnotherSizeReleasesTheOldSurface) {
    CImage first, second;
    Draw(first, 4, 3, 32);
    Draw(second, 7, 5, 4);
    CRenderer renderer;
    renderer.Build(first, nullptr);
    const HBITMAP old = renderer.m_hDib;
    renderer.Build(second, nullptr);
    EXPECT_EQ(renderer.m_nWidth, 7);
    EXPECT_EQ(renderer.m_nHeight, 5);
    EXPECT_EQ(Array(renderer.m_pDibBits, renderer), Expected(7, 5));
    EXPECT_EQ(Array(renderer.m_pOutput, renderer), Expected(7, 5));
    EXPECT_FALSE(DeleteObject(old)) << "the first DIB section is gone";
    // The first output buffer is checked by the leak checker of the sanitizer build.
}

TEST(Renderer, CopyImageWritesNothingWithoutArrays) {
    CImage image;
    Draw(image, 6, 2, 24);
    CRenderer renderer; // a size, as after arrays that could not be allocated
    renderer.m_nWidth = 6;
    renderer.m_nHeight = 2;
    renderer.CopyImage(image);
    EXPECT_EQ(renderer.m_pDibBits, nullptr);
    EXPECT_EQ(renderer.m_pOutput, nullptr);
}

TEST(Renderer, IsCompleteWhenItsSizeHasItsDibSection) {
    CImage image;
    Draw(image, 6, 2, 24);
    CRenderer built;
    built.Build(image, nullptr);
    CRenderer empty;
    CRenderer missingDib; // a size whose DIB section could not be created
    missingDib.m_nWidth = 6;
    missingDib.m_nHeight = 2;
    EXPECT_TRUE(built.IsComplete());
    EXPECT_TRUE(empty.IsComplete()) << "a surface of no size needs no DIB section";
    EXPECT_FALSE(missingDib.IsComplete());
}

TEST(Renderer, EmptyFreesTheSurfaceAndLeavesNoSize) {
    CImage image;
    Draw(image, 6, 2, 24);
    CRenderer renderer;
    renderer.Build(image, nullptr);
    const HBITMAP old = renderer.m_hDib;
    renderer.Empty();
    EXPECT_FALSE(DeleteObject(old)) << "the DIB section is gone";
    EXPECT_EQ(renderer.m_nWidth, 0);
    EXPECT_EQ(renderer.m_nHeight, 0);
    EXPECT_EQ(renderer.m_pOutput, nullptr);
    EXPECT_EQ(renderer.Present(POINT{0, 0}, nullptr), 0);
}

} // namespace

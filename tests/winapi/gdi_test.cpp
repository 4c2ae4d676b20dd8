// Memory DCs, DIB sections and SetDIBitsToDevice as the effect uses them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/canvas.h"
#include "support/wine.h"
#include <windows.h>

namespace {

BITMAPINFO Header32(int width, int height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

using testing_support::Canvas;

TEST(Gdi, DibSectionStrideColourTableAndStaleHandles) {
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(storage.data());
    bmi->bmiHeader = Header32(9, 3).bmiHeader;
    bmi->bmiHeader.biBitCount = 4;
    bmi->bmiHeader.biClrUsed = 3;
    for (int i = 0; i < 3; ++i)
        bmi->bmiColors[i] = RGBQUAD{BYTE(i), BYTE(10 + i), BYTE(20 + i), 0};
    for (int i = 3; i < 16; ++i) // past biClrUsed: not the table's, never read
        bmi->bmiColors[i] = RGBQUAD{0xFF, 0xFF, 0xFF, 0xFF};
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bm, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(bm, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 8); // 9 pixels of 4 bits = 36 bits, padded to 64
    EXPECT_EQ(ds.dsBm.bmBits, bits);

    HDC dc = CreateCompatibleDC(nullptr);
    RGBQUAD none[2];
    EXPECT_EQ(GetDIBColorTable(dc, 0, 2, none), 0u); // the stock bitmap has no colour table
    SelectObject(dc, bm);
    RGBQUAD table[16]{};
    EXPECT_EQ(GetDIBColorTable(dc, 0, 16, table), 16u);
    EXPECT_EQ(table[2].rgbRed, 22);
    EXPECT_EQ(table[3].rgbRed, 0); // entries past biClrUsed are black
    RGBQUAD tail[4]{};
    EXPECT_EQ(GetDIBColorTable(dc, 14, 4, tail), 2u) << "only the table's last two entries are there";
    // DeleteObject's documentation: zero for an object selected into a DC. Wine 8 deletes it anyway.
    if (testing_support::RunningOnWine()) {
        EXPECT_EQ(DeleteObject(bm), TRUE) << "Wine deletes a selected bitmap";
        DeleteDC(dc);
    } else {
        EXPECT_EQ(DeleteObject(bm), FALSE) << "a selected bitmap cannot be deleted";
        DeleteDC(dc);
        EXPECT_EQ(DeleteObject(bm), TRUE);
    }
    EXPECT_EQ(DeleteObject(bm), FALSE) << "a stale handle is not found again";
}

// The colour table follows the header, whose size biSize gives: a version 4 or 5 header puts it
// further on than a plain one does.
TEST(Gdi, DibSectionReadsTheColourTableAfterALargerHeader) {
    for (const std::size_t headerSize : {std::size_t{108}, std::size_t{124}}) {
        std::vector<unsigned char> storage(headerSize + 2 * sizeof(RGBQUAD));
        BITMAPINFOHEADER h = Header32(8, 2).bmiHeader;
        h.biSize = static_cast<DWORD>(headerSize);
        h.biBitCount = 1;
        std::memcpy(storage.data(), &h, sizeof h);
        const RGBQUAD colours[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
        std::memcpy(storage.data() + headerSize, colours, sizeof colours);
        HBITMAP bm = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(storage.data()),
                                      DIB_RGB_COLORS, nullptr, nullptr, 0);
        ASSERT_NE(bm, nullptr) << headerSize;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        RGBQUAD table[2]{};
        EXPECT_EQ(GetDIBColorTable(dc, 0, 2, table), 2u) << headerSize;
        EXPECT_EQ(std::memcmp(table, colours, sizeof table), 0) << "header of " << headerSize << " bytes";
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bm);
    }
}

TEST(Gdi, DibSectionRejectsBadHeaders) {
    void* bits = reinterpret_cast<void*>(1);
    BITMAPINFO zeroWidth = Header32(0, 4), zeroHeight = Header32(4, 0), huge = Header32(70000, 70000);
    BITMAPINFO badDepth = Header32(4, 4);
    badDepth.bmiHeader.biBitCount = 12;
    for (BITMAPINFO* bmi : {&zeroWidth, &zeroHeight, &huge, &badDepth}) {
        EXPECT_EQ(CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
}

TEST(Gdi, SetDIBitsToDeviceDrawsBottomUpMirroredAndTopDownUpright) {
    const std::uint32_t src[6] = {1, 2, 3, 4, 5, 6}; // 3 x 2, buffer row 0 = {1,2,3}
    for (bool bottomUp : {true, false}) {
        Canvas canvas(6, 5, 0xEE);
        BITMAPINFO bmi = Header32(3, bottomUp ? 2 : -2);
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 2, 1, 3, 2, 0, 0, 0, 2, src, &bmi, DIB_RGB_COLORS), 2);
        const std::uint32_t top = bottomUp ? 4 : 1, bottom = bottomUp ? 1 : 4;
        EXPECT_EQ(canvas.At(2, 1), top);
        EXPECT_EQ(canvas.At(4, 1), top + 2);
        EXPECT_EQ(canvas.At(2, 2), bottom);
        EXPECT_EQ(canvas.At(1, 1), 0xEEu);
        EXPECT_EQ(canvas.At(2, 3), 0xEEu);
        EXPECT_EQ(canvas.At(5, 2), 0xEEu);
    }
}

// A buffer may hold only some of a bottom-up DIB's scan lines, counted from its bottom: the lines it
// does not hold are not drawn.
TEST(Gdi, SetDIBitsToDeviceDrawsOnlyTheScanLinesTheBufferHolds) {
    const std::uint32_t src[6] = {1, 2, 3, 4, 5, 6}; // 3 x 2: scan lines `first` and `first` + 1
    const struct {
        UINT first, lines;
        std::uint32_t rows[3]; // the first column of canvas rows 0 .. 2 (0xEE: not drawn)
    } cases[] = {
        {0, 2, {0xEE, 4, 1}}, {1, 2, {4, 1, 0xEE}}, {0, 1, {0xEE, 0xEE, 1}}, {2, 1, {1, 0xEE, 0xEE}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scan lines " << c.first << " + " << c.lines);
        Canvas canvas(3, 3, 0xEE);
        BITMAPINFO bmi = Header32(3, 3);
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 3, 3, 0, 0, c.first, c.lines, src, &bmi, DIB_RGB_COLORS),
                  int(c.lines));
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(canvas.At(0, y), c.rows[y]) << "row " << y;
    }
}

TEST(Gdi, SetDIBitsToDeviceClipsToTheTarget) {
    std::vector<std::uint32_t> src(4 * 4);
    for (int i = 0; i < 16; ++i)
        src[i] = 100 + i;
    Canvas canvas(3, 3, 0);
    BITMAPINFO bmi = Header32(4, -4);
    SetDIBitsToDevice(canvas.dc, -2, -1, 4, 4, 0, 0, 0, 4, src.data(), &bmi, DIB_RGB_COLORS);
    EXPECT_EQ(canvas.At(0, 0), 100u + 4 + 2); // source (2, 1)
    EXPECT_EQ(canvas.At(1, 2), 100u + 12 + 3);
    EXPECT_EQ(canvas.At(2, 0), 0u);
}

// A memory DC counts its rows from the top whichever way the DIB section's rows are stored.
TEST(Gdi, FillRectOnAMemoryDcLandsOnTheRowsCountedFromTheTop) {
    constexpr int kWidth = 4, kHeight = 3;
    for (bool bottomUp : {true, false}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        BITMAPINFO bmi = Header32(kWidth, bottomUp ? kHeight : -kHeight);
        std::uint32_t* bits = nullptr;
        HBITMAP bm =
            CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        ASSERT_NE(bm, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        const RECT rc{1, 0, 3, 2}; // the top two rows, two columns in
        EXPECT_NE(FillRect(dc, &rc, brush), 0);
        GdiFlush();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= 1 && x < 3 && y < 2;
                const int row = bottomUp ? kHeight - 1 - y : y;
                EXPECT_EQ(bits[row * kWidth + x], inside ? 0x010203u : 0u) << x << ", " << y;
                EXPECT_EQ(GetPixel(dc, x, y), inside ? RGB(1, 2, 3) : RGB(0, 0, 0)) << x << ", " << y;
            }
        SelectObject(dc, old);
        DeleteObject(brush);
        DeleteDC(dc);
        DeleteObject(bm);
    }
}

// Columns that the source rectangle puts before or past the DIB's own are not drawn.
TEST(Gdi, SetDIBitsToDeviceClipsToTheSource) {
    const std::uint32_t src[4] = {1, 2, 3, 4}; // 4 x 1
    const struct {
        int xSrc;
        std::uint32_t row[4];
    } cases[] = {{2, {3, 4, 0xEE, 0xEE}}, {-1, {0xEE, 1, 2, 3}}, {0, {1, 2, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from column " << c.xSrc);
        Canvas canvas(4, 1, 0xEE);
        BITMAPINFO bmi = Header32(4, -1);
        SetDIBitsToDevice(canvas.dc, 0, 0, 4, 1, c.xSrc, 0, 0, 1, src, &bmi, DIB_RGB_COLORS);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.At(x, 0), c.row[x]) << "column " << x;
    }
}

// A pixel past the target's last column or row has no colour, and a DC that is gone draws nothing.
TEST(Gdi, GetPixelStopsAtTheEdgesAndAStaleDcDrawsNothing) {
    Canvas canvas(3, 2, 0x00010203);
    EXPECT_EQ(GetPixel(canvas.dc, 2, 1), RGB(1, 2, 3));
    for (const POINT p : {POINT{3, 0}, POINT{0, 2}, POINT{-1, 0}, POINT{0, -1}})
        EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), CLR_INVALID) << p.x << ", " << p.y;

    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    const std::uint32_t src[1] = {7};
    BITMAPINFO bmi = Header32(1, 1);
    EXPECT_EQ(SetDIBitsToDevice(gone, 0, 0, 1, 1, 0, 0, 0, 1, src, &bmi, DIB_RGB_COLORS), 0);
}

TEST(Gdi, SelectObjectKeepsABitmapInOneDC) {
    BITMAPINFO bmi = Header32(2, 2);
    HBITMAP bm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(a, bm);
    EXPECT_NE(stock, nullptr);
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    EXPECT_EQ(SelectObject(a, stock), bm);
    EXPECT_NE(SelectObject(b, bm), nullptr);
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bm));
}

} // namespace

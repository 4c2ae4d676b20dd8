// CImage::Load as either GDI+ answers it (Windows' own, or ours over the backend): the depth a
// picture keeps, its palette and rows, and the failures; and a GDI+ bitmap read from a memory stream
// (SHCreateMemStream). The files are small BMPs written here.
#include <windows.h>

#include <gdiplus.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "atl/Image.h"
#include "support/scratch_dir.h"
#include "ImagePixelReader.h"

namespace {

constexpr int kW = 3, kH = 2;

// The colour of pixel (x, y), counted from the top row.
COLORREF ColourAt(int x, int y) {
    static const COLORREF colours[kH][kW] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                             {RGB(255, 255, 0), RGB(0, 0, 0), RGB(248, 248, 248)}};
    return colours[y][x];
}

void Put(std::string& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<char>(v >> (8 * i)));
}

// A BI_RGB BMP, bottom row first, whose top kH rows start with ColourAt's kW pixels (the rest black);
// indexed depths get one palette entry a pixel.
std::string Bmp(int bpp, int width = kW, int height = kH) {
    const int colours = bpp <= 8 ? 1 << bpp : 0;
    const int stride = (width * bpp + 31) / 32 * 4;
    const std::uint32_t offBits = 14 + 40 + 4 * colours;
    std::string b = "BM";
    Put(b, offBits + stride * height, 4);
    Put(b, 0, 4);
    Put(b, offBits, 4);
    for (std::uint32_t v : {40u, std::uint32_t(width), std::uint32_t(height)})
        Put(b, v, 4);
    Put(b, 1, 2);
    Put(b, bpp, 2);
    for (int i = 0; i < 6; ++i)
        Put(b, i == 4 ? colours : 0, 4); // compression, size, resolution, colours used, important
    for (int i = 0; i < colours; ++i) {
        const COLORREF c = i < kW * kH ? ColourAt(i % kW, i / kW) : RGB(i, i, i);
        Put(b, std::uint32_t(GetBValue(c)) | GetGValue(c) << 8 | GetRValue(c) << 16, 4);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < kW && y < kH; ++x) {
            const COLORREF c = ColourAt(x, y);
            const unsigned index = y * kW + x;
            switch (bpp) {
            case 1:
            case 4:
            case 8:
                row[x * bpp / 8] |= static_cast<char>(index << (8 - bpp - x * bpp % 8));
                break;
            case 16: {
                const unsigned v = GetRValue(c) >> 3 << 10 | GetGValue(c) >> 3 << 5 | GetBValue(c) >> 3;
                row[2 * x] = static_cast<char>(v);
                row[2 * x + 1] = static_cast<char>(v >> 8);
                break;
            }
            default:
                row[x * bpp / 8] = static_cast<char>(GetBValue(c));
                row[x * bpp / 8 + 1] = static_cast<char>(GetGValue(c));
                row[x * bpp / 8 + 2] = static_cast<char>(GetRValue(c));
            }
        }
        b += row;
    }
    return b;
}

std::wstring Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
    return file.wstring();
}

} // namespace

TEST(ImageLoadThroughGdiplus, KeepsTheDepthPaletteAndRowsOfEachBmpDepth) {
    // Only two of the 1-bpp picture's pixels fit its palette; 16 bpp keeps five bits a channel.
    const testing_support::ScratchDir dir;
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(std::to_string(bpp) + " bpp");
        CImage image;
        ASSERT_EQ(image.Load(Write(dir.Path() / "p.bmp", Bmp(bpp)).c_str()), S_OK)
            << CImage::GetLastLoadError();
        EXPECT_EQ(image.GetBPP(), bpp);
        ASSERT_EQ(image.GetWidth(), kW);
        ASSERT_EQ(image.GetHeight(), kH);
        EXPECT_LT(image.GetPitch(), 0) << "a bottom-up DIB section";
        const CImagePixelReader reader(image);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (bpp == 1 && y * kW + x >= 2)
                    continue;
                COLORREF want = ColourAt(x, y);
                if (bpp == 16)
                    want = RGB(GetRValue(want) | GetRValue(want) >> 5, GetGValue(want) | GetGValue(want) >> 5,
                               GetBValue(want) | GetBValue(want) >> 5);
                EXPECT_EQ(reader.GetColor(x, y), want) << "pixel " << x << ", " << y;
            }
        if (bpp <= 8) {
            RGBQUAD first{};
            GetDIBColorTable(image.GetDC(), 0, 1, &first);
            image.ReleaseDC();
            EXPECT_EQ(RGB(first.rgbRed, first.rgbGreen, first.rgbBlue), ColourAt(0, 0));
        }
    }
}

TEST(ImageLoadThroughGdiplus, FailuresGiveTheirResultsAndLeaveTheImageEmpty) {
    const testing_support::ScratchDir dir;
    const struct {
        const char* what;
        std::wstring path;
        HRESULT expected;
    } cases[] = {
        {"missing file", (dir.Path() / "absent.bmp").wstring(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"text", Write(dir.Path() / "text.jpg", "not a picture\n"), E_FAIL},
        {"wider than the limit", Write(dir.Path() / "wide.bmp", Bmp(24, CImage::kMaxSide + 1)),
         E_OUTOFMEMORY},
        {"more pixels than the limit",
         Write(dir.Path() / "area.bmp",
               Bmp(1, CImage::kMaxSide, static_cast<int>(CImage::kMaxPixels / CImage::kMaxSide) + 1)),
         E_OUTOFMEMORY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CImage image;
        EXPECT_EQ(image.Load(c.path.c_str()), c.expected) << CImage::GetLastLoadError();
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_STRNE(CImage::GetLastLoadError(), "");
    }
}

// The rows of a 24-bpp bitmap, top row first; empty when it cannot be read.
static std::string RowsOf(Gdiplus::Bitmap& bitmap) {
    if (bitmap.GetLastStatus() != Gdiplus::Ok || bitmap.GetPixelFormat() != PixelFormat24bppRGB)
        return {};
    const Gdiplus::Rect whole(0, 0, INT(bitmap.GetWidth()), INT(bitmap.GetHeight()));
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data) != Gdiplus::Ok)
        return {};
    std::string rows;
    for (UINT y = 0; y < data.Height; ++y)
        rows.append(static_cast<const char*>(data.Scan0) + INT(y) * data.Stride, 3 * data.Width);
    bitmap.UnlockBits(&data);
    return rows;
}

static IStream* StreamOver(const std::string& bytes) {
    return SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
}

// The same bytes give the same bitmap from a memory stream as from a file; bytes that are no picture
// fail the same way.
TEST(ImageLoadThroughGdiplus, MemoryStreamGivesWhatItsFileGives) {
    const testing_support::ScratchDir dir;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    for (const std::string& bytes : {Bmp(24), std::string("not a picture\n")}) {
        const bool picture = bytes[0] == 'B';
        SCOPED_TRACE(picture ? "a BMP" : "text");
        const std::wstring file = Write(dir.Path() / "p.bmp", bytes);
        IStream* stream = StreamOver(bytes);
        ASSERT_NE(stream, nullptr);
        {
            Gdiplus::Bitmap fromFile(file.c_str()), fromStream(stream);
            const std::string rows = RowsOf(fromFile);
            EXPECT_EQ(rows.size(), picture ? std::size_t(3 * kW * kH) : 0u);
            EXPECT_EQ(RowsOf(fromStream), rows);
        }
        EXPECT_EQ(stream->Release(), 0u);
    }
    // Left running, as the program leaves it (CImage::Load starts it for good).
}

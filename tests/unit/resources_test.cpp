// The resource reader: the compiled resource file format, finding resources, and bitmaps and icons loaded
// from the test program's own resources (tests/unit/unit_resources.rc).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>
#include "module/Internal.h"

using win32::detail::IconImage;
using win32::detail::ResourceEntry;

namespace {

// Writes a compiled resource file the way the resource compiler lays it out.
class ResFile {
public:
    ResFile() { Add(0, 0, 0, ""); }

    // Ordinal type; the name is an ordinal, or the string `name` when one is given.
    ResFile& Add(std::uint16_t type, std::uint16_t id, std::uint16_t language, std::string_view data,
                 std::u16string_view name = {}) {
        const std::size_t start = m_bytes.size();
        U32(static_cast<std::uint32_t>(data.size()));
        U32(0); // header size, filled in below
        U16(0xFFFF);
        U16(type);
        if (name.empty()) {
            U16(0xFFFF);
            U16(id);
        } else {
            for (char16_t c : name)
                U16(c);
            U16(0);
        }
        Align();
        U32(0);        // data version
        U16(0x30);     // memory flags
        U16(language); // language
        U32(0);        // version
        U32(0);        // characteristics
        const auto headerSize = static_cast<std::uint32_t>(m_bytes.size() - start);
        std::memcpy(&m_bytes[start + 4], &headerSize, 4);
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        Align();
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    void U16(std::uint16_t v) { m_bytes.insert(m_bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    void U32(std::uint32_t v) {
        U16(std::uint16_t(v));
        U16(std::uint16_t(v >> 16));
    }
    void Align() {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    std::vector<std::uint8_t> m_bytes;
};

std::vector<std::uint8_t> SampleFile() {
    return ResFile()
        .Add(10, 100, 0x0409, "abc")
        .Add(10, 0, 0x0409, "named", u"NAME")
        .Add(2, 201, 0x0000, std::string(9, 'x'))
        .Bytes();
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    std::memcpy(&bytes[at], &v, 4);
}

// Parses an exact-size heap copy, so that a read past its end is caught by AddressSanitizer. The entries
// point into the copy, which is gone on return: only their ids and sizes are left to look at.
bool Parse(const std::vector<std::uint8_t>& bytes, std::size_t size, std::vector<ResourceEntry>& entries) {
    auto copy = std::make_unique<std::uint8_t[]>(size ? size : 1);
    std::memcpy(copy.get(), bytes.data(), size);
    const bool ok = win32::detail::ParseResourceFile(copy.get(), size, entries);
    for (const ResourceEntry& e : entries)
        if (e.data < copy.get() || e.data + e.size > copy.get() + size)
            ADD_FAILURE() << "entry outside the data at size " << size;
    return ok;
}

TEST(ResourceFile, ReadsEveryEntryWithItsIdsLanguageAndData) {
    std::vector<ResourceEntry> entries;
    const auto bytes = SampleFile();
    ASSERT_TRUE(win32::detail::ParseResourceFile(bytes.data(), bytes.size(), entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].type, 10);
    EXPECT_EQ(entries[0].name, 100);
    EXPECT_EQ(entries[0].language, 0x0409);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[0].data), entries[0].size), "abc");
    EXPECT_TRUE(entries[1].nameIsString);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[1].data), entries[1].size), "named");
    EXPECT_EQ(entries[2].name, 201);
    EXPECT_EQ(entries[2].language, 0);
    EXPECT_EQ(entries[2].size, 9u);
}

TEST(ResourceFile, EveryTruncationIsRefusedOrEndsOnAnEntryBoundary) {
    const auto bytes = SampleFile();
    std::vector<ResourceEntry> whole;
    ASSERT_TRUE(Parse(bytes, bytes.size(), whole));
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::vector<ResourceEntry> entries;
        if (Parse(bytes, size, entries)) {
            // Only a cut just after an entry's data (before or within its padding) leaves a well-formed file.
            ASSERT_LE(entries.size(), whole.size()) << size;
            if (entries.size() == whole.size()) {
                EXPECT_GE(size, bytes.size() - 3) << "only the last padding may be missing";
            }
            for (std::size_t i = 0; i < entries.size(); ++i) {
                EXPECT_EQ(entries[i].name, whole[i].name) << size;
                EXPECT_EQ(entries[i].size, whole[i].size) << size;
            }
        } else {
            EXPECT_TRUE(entries.empty()) << size;
        }
    }
}

TEST(ResourceFile, RefusesGarbledHeaders) {
    constexpr std::size_t second = 32;         // the first real header, after the empty one
    constexpr std::size_t named = 32 + 32 + 4; // the header of the entry with a string name
    struct Case {
        const char* what;
        void (*garble)(std::vector<std::uint8_t>&);
    } cases[] = {
        {"leading header not empty", [](auto& b) { Put32(b, 0, 4); }},
        {"header size below the fixed part", [](auto& b) { Put32(b, second + 4, 8); }},
        {"header size past the end", [](auto& b) { Put32(b, second + 4, 0xFFFFFFF0); }},
        {"data size past the end", [](auto& b) { Put32(b, second, 0xFFFFFFF0); }},
        {"data size a little past the end",
         [](auto& b) { Put32(b, second, static_cast<std::uint32_t>(b.size())); }},
        {"name without its terminator",
         [](auto& b) {
             const std::uint32_t headerSize = b[named + 4];
             for (std::size_t i = named + 12; i < named + headerSize; ++i)
                 b[i] = 'A';
         }},
        {"trailing bytes",
         [](auto& b) {
             b.insert(b.end(), {1, 2, 3});
         }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        auto bytes = SampleFile();
        c.garble(bytes);
        std::vector<ResourceEntry> entries;
        EXPECT_FALSE(Parse(bytes, bytes.size(), entries)) << c.what;
        EXPECT_TRUE(entries.empty()) << c.what;
    }
}

// --- The test program's own resources -------------------------------------------------------------------

HMODULE Module() {
    return GetModuleHandleW(nullptr);
}

std::string ResourceText(HRSRC r) {
    const void* p = LockResource(LoadResource(Module(), r));
    return std::string(static_cast<const char*>(p), SizeofResource(Module(), r));
}

TEST(FindResource, FindsByTypeIdAndLanguage) {
    EXPECT_NE(Module(), nullptr);
    EXPECT_EQ(Module(), GetModuleHandleW(nullptr));
    struct Case {
        WORD id;
        WORD language; // 0: FindResourceW
        const char* text;
    } cases[] = {
        {100, 0, "en-US"},      {100, 0x0409, "en-US"}, {100, 0x0407, "de-DE"},
        {101, 0, "neutral"},    {102, 0, "en-US"}, // US English before neutral data
        {102, 0x0000, "en-US"},
    };
    for (const Case& c : cases) {
        HRSRC r = c.language ? FindResourceExW(Module(), RT_RCDATA, MAKEINTRESOURCEW(c.id), c.language)
                             : FindResourceW(Module(), MAKEINTRESOURCEW(c.id), RT_RCDATA);
        ASSERT_NE(r, nullptr) << c.id << " " << c.language;
        EXPECT_EQ(ResourceText(r), c.text) << c.id << " " << c.language;
    }
    // A null module is the program's own.
    EXPECT_EQ(ResourceText(FindResourceW(nullptr, MAKEINTRESOURCEW(101), RT_RCDATA)), "neutral");
}

TEST(FindResource, MissingResourcesGiveNullAndTellWhy) {
    struct Case {
        LPCWSTR type;
        WORD id;
        WORD language;
        DWORD error;
    } cases[] = {
        {RT_RCDATA, 999, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {RT_MENU, 100, 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {RT_RCDATA, 101, 0x0409, ERROR_RESOURCE_LANG_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceExW(Module(), c.type, MAKEINTRESOURCEW(c.id), c.language), nullptr) << c.id;
        EXPECT_EQ(GetLastError(), c.error) << c.id;
    }
    SetLastError(0);
    EXPECT_EQ(LoadImageW(Module(), MAKEINTRESOURCEW(999), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    SetLastError(0);
    EXPECT_EQ(LoadImageW(Module(), MAKEINTRESOURCEW(999), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadResource(Module(), reinterpret_cast<HRSRC>(std::uintptr_t{1} << 20)), nullptr);
}

// --- Bitmaps ----------------------------------------------------------------------------------------------

TEST(LoadImageBitmap, KeepsDepthOrientationColourTableAndStoredBytes) {
    struct Case {
        WORD id;
        int bpp;
        LONG height; // as the header says
        std::vector<RGBQUAD> colours;
    } cases[] = {
        {201, 8, 3, {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}}},
        {202, 8, -3, {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}}},
        {203, 24, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HBITMAP hbm = static_cast<HBITMAP>(
            LoadImageW(Module(), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(hbm, nullptr);
        DIBSECTION ds{};
        ASSERT_EQ(GetObjectW(hbm, sizeof ds, &ds), static_cast<int>(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bpp);
        EXPECT_EQ(ds.dsBmih.biHeight, c.height);
        EXPECT_EQ(ds.dsBmih.biClrUsed, c.colours.size());

        // The pixel bytes are those of the resource, in stored order.
        HRSRC r = FindResourceW(Module(), MAKEINTRESOURCEW(c.id), RT_BITMAP);
        const auto* res = static_cast<const std::uint8_t*>(LockResource(LoadResource(Module(), r)));
        const std::size_t pixelsAt = 40 + 4 * c.colours.size();
        const std::size_t pixelBytes = SizeofResource(Module(), r) - pixelsAt;
        ASSERT_EQ(static_cast<std::size_t>(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight, pixelBytes);
        EXPECT_EQ(std::memcmp(ds.dsBm.bmBits, res + pixelsAt, pixelBytes), 0);

        if (!c.colours.empty()) {
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, hbm);
            std::vector<RGBQUAD> table(256);
            ASSERT_GE(GetDIBColorTable(dc, 0, 256, table.data()), c.colours.size());
            for (std::size_t i = 0; i < c.colours.size(); ++i)
                EXPECT_EQ(std::memcmp(&table[i], &c.colours[i], 4), 0) << i;
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        EXPECT_TRUE(DeleteObject(hbm));
    }
}

// --- Icons ------------------------------------------------------------------------------------------------

constexpr std::uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kYellow = 0xFFFFFF00,
                        kCyan = 0xFF00FFFF;

IconImage LoadIcon(WORD id, int cx, int cy) {
    IconImage image;
    HICON icon = static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, 0));
    EXPECT_NE(icon, nullptr) << id;
    EXPECT_TRUE(win32::detail::GetIconImage(icon, image));
    EXPECT_TRUE(DestroyIcon(icon));
    return image;
}

std::uint32_t At(const IconImage& image, int x, int y) {
    return image.argb[static_cast<std::size_t>(y) * image.width + x];
}

TEST(LoadImageIcon, PicksTheImageOfTheSizeOrScalesTheNearest) {
    struct Probe {
        int x, y;
        std::uint32_t argb; // 0: fully transparent
    };
    struct Case {
        int size;
        std::vector<Probe> probes;
    } cases[] = {
        {8,
         {{0, 0, 0},
          {1, 0, kBlue},
          {7, 0, kRed},
          {0, 7, kGreen},
          {7, 7, kYellow},
          {3, 3, kBlue},
          {4, 4, kYellow}}},
        {4, {{0, 0, kCyan}, {3, 3, kCyan}}},
        {5, {{0, 0, kCyan}, {4, 4, kCyan}, {2, 2, kCyan}}}, // nearest is 4
        {16,
         {{0, 0, 0}, {1, 1, 0}, {2, 2, kBlue}, {15, 0, kRed}, {0, 15, kGreen}, {15, 15, kYellow}}}, // from 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const IconImage image = LoadIcon(300, c.size, c.size);
        ASSERT_EQ(image.width, c.size);
        ASSERT_EQ(image.height, c.size);
        for (const Probe& p : c.probes) {
            const std::uint32_t got = At(image, p.x, p.y);
            if (p.argb == 0)
                EXPECT_EQ(got >> 24, 0u) << p.x << "," << p.y;
            else
                EXPECT_EQ(got, p.argb) << p.x << "," << p.y;
        }
    }
    // Shrinking 8 to 6 averages: the top-left pixel covers the transparent corner and some blue.
    const IconImage six = LoadIcon(300, 6, 6);
    ASSERT_EQ(six.width, 6);
    const std::uint32_t corner = At(six, 0, 0);
    EXPECT_GT(corner >> 24, 0u);
    EXPECT_LT(corner >> 24, 255u);
    EXPECT_EQ(corner & 0xFFFFFF, 0x0000FFu) << "transparent pixels must not darken the colour";
    EXPECT_EQ(At(six, 5, 5), kYellow);
}

// A side asked as 0 is the chosen image's own; group 300 holds an 8 x 8 and a 4 x 4 image.
TEST(LoadImageIcon, ASideOfZeroIsTheChosenImagesOwn) {
    struct Case {
        int cx, cy;
        int width, height;
    } cases[] = {
        {0, 0, 8, 8},
        {0, 4, 4, 4},
        {16, 0, 16, 8},
        {4, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
        HICON icon = static_cast<HICON>(
            LoadImageW(Module(), MAKEINTRESOURCEW(300), IMAGE_ICON, c.cx, c.cy, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr);
        IconImage image;
        EXPECT_TRUE(win32::detail::GetIconImage(icon, image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST(LoadImageIcon, DecodesEveryDepthWithItsMask) {
    struct Case {
        WORD group;
        std::uint32_t pixels[4]; // top row, then bottom row; alpha 0 means transparent
    } cases[] = {
        {301, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}},
        {302, {0xFF00FF00, 0xFFABCDEF, 0xFF123456, 0x0000FF00}},
        {303, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC}},
        {304, {0x80FF0000, 0xFF00FF00, 0x00000000, 0xFF0000FF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const IconImage image = LoadIcon(c.group, 2, 2);
        ASSERT_EQ(image.width, 2);
        ASSERT_EQ(image.argb.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            if (c.pixels[i] >> 24 == 0)
                EXPECT_EQ(image.argb[i] >> 24, 0u) << i;
            else
                EXPECT_EQ(image.argb[i], c.pixels[i]) << i;
        }
    }
}

TEST(LoadImageIcon, HandlesLiveUntilDestroyed) {
    HICON icon = static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(300), IMAGE_ICON, 8, 8, 0));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(DestroyIcon(icon));
    IconImage image;
    EXPECT_FALSE(win32::detail::GetIconImage(icon, image));
    EXPECT_FALSE(DestroyIcon(icon));
}

// --- Decoders on malformed data ---------------------------------------------------------------------------

std::vector<std::uint8_t> ResourceBytes(LPCWSTR type, WORD id) {
    HRSRC r = FindResourceW(Module(), MAKEINTRESOURCEW(id), type);
    const auto* p = static_cast<const std::uint8_t*>(LockResource(LoadResource(Module(), r)));
    return std::vector<std::uint8_t>(p, p + SizeofResource(Module(), r));
}

bool DecodesBitmap(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    auto copy = std::make_unique<std::uint8_t[]>(size ? size : 1);
    std::memcpy(copy.get(), bytes.data(), size);
    HBITMAP hbm = win32::detail::CreateBitmapFromResource(copy.get(), size);
    DeleteObject(hbm);
    return hbm != nullptr;
}

bool DecodesIcon(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    auto copy = std::make_unique<std::uint8_t[]>(size ? size : 1);
    std::memcpy(copy.get(), bytes.data(), size);
    IconImage image;
    return win32::detail::DecodeIconImage(copy.get(), size, image);
}

TEST(ImageResources, TruncatedOrInconsistentDataIsRefused) {
    const auto bitmap = ResourceBytes(RT_BITMAP, 201);
    const auto icon = ResourceBytes(RT_ICON, 1);
    ASSERT_TRUE(DecodesBitmap(bitmap, bitmap.size()));
    ASSERT_TRUE(DecodesIcon(icon, icon.size()));
    for (std::size_t size = 0; size < bitmap.size(); ++size)
        EXPECT_FALSE(DecodesBitmap(bitmap, size)) << size;
    for (std::size_t size = 0; size < icon.size(); ++size)
        EXPECT_FALSE(DecodesIcon(icon, size)) << size;

    // Header fields at their offsets; the bitmap is 8 bpp, the icon 4 bpp.
    struct Garble {
        const char* what;
        std::size_t at;
        std::uint32_t bitmapValue, iconValue;
    } garbles[] = {
        {"header size past the end", 0, 0x7FFFFFFF, 0x7FFFFFFF},
        {"zero width", 4, 0, 0},
        {"huge width", 4, 0x7FFFFFFF, 0x7FFFFFFF},
        {"more colours than the depth has", 32, 257, 17},
        {"unknown depth (planes 1, 7 bpp)", 12, 7 << 16 | 1, 7 << 16 | 1},
        {"compressed", 16, BI_RLE8, BI_RLE4},
    };
    for (const Garble& g : garbles) {
        auto b = bitmap, i = icon;
        Put32(b, g.at, g.bitmapValue);
        Put32(i, g.at, g.iconValue);
        EXPECT_FALSE(DecodesBitmap(b, b.size())) << g.what;
        EXPECT_FALSE(DecodesIcon(i, i.size())) << g.what;
    }
    auto odd = icon;
    Put32(odd, 8, 15); // an icon's height counts the image and the mask, so it is even
    EXPECT_FALSE(DecodesIcon(odd, odd.size()));
}

} // namespace

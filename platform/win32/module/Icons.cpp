// Icons: choosing an image from an icon group, decoding it with its mask, scaling it, and the HICON table.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>

#include "HandleTable.h"
#include "winbase.h"
#include "module/Internal.h"
#include "winuser.h"

namespace win32::detail {
namespace {

constexpr int kMaxIconSide = 256;

HandleTable<IconImage>& Icons() {
    static auto* icons = new HandleTable<IconImage>{kHandleIcon}; // lives for the process, as GDI's tables do
    return *icons;
}

struct GroupEntry {
    int width, height, bpp;
    WORD id;
};

// The group's entries (reserved 0, type 1, count, then 14-byte entries); false when malformed.
bool ReadGroup(const std::uint8_t* p, std::size_t n, std::vector<GroupEntry>& out) {
    if (n < 6 || ReadU16(p) != 0 || ReadU16(p + 2) != 1)
        return false;
    const std::size_t count = ReadU16(p + 4);
    if (count == 0 || (n - 6) / 14 < count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = p + 6 + 14 * i;
        GroupEntry g{e[0] ? e[0] : 256, e[1] ? e[1] : 256, ReadU16(e + 6), ReadU16(e + 12)};
        if (g.bpp == 0) // older groups leave the depth out and give only the colour count
            g.bpp = e[2] == 2 ? 1 : e[2] == 16 ? 4 : 8;
        out.push_back(g);
    }
    return true;
}

// Exact size first (the deepest such image); otherwise the nearest size, the larger on a tie, since
// shrinking loses less than enlarging; then the deepest.
const GroupEntry& Choose(const std::vector<GroupEntry>& entries, int cx, int cy) {
    const GroupEntry* best = &entries.front();
    auto rank = [&](const GroupEntry& e) {
        const int distance = std::abs(e.width - cx) + std::abs(e.height - cy);
        const bool smaller = e.width < cx || e.height < cy;
        return std::tuple(distance, smaller, -e.bpp);
    };
    for (const GroupEntry& e : entries)
        if (rank(e) < rank(*best))
            best = &e;
    return *best;
}

// Area-weighted resampling on premultiplied colour, so that transparent pixels do not bleed their colour.
IconImage Scale(const IconImage& src, int cx, int cy) {
    IconImage dst;
    dst.width = cx;
    dst.height = cy;
    dst.argb.resize(static_cast<std::size_t>(cx) * cy);
    const double sx = double(src.width) / cx, sy = double(src.height) / cy;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (int j = int(y0); j < src.height && j < y1; ++j) {
                const double wy = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
                for (int i = int(x0); i < src.width && i < x1; ++i) {
                    const double w = wy * (std::min<double>(i + 1, x1) - std::max<double>(i, x0));
                    const std::uint32_t p = src.argb[static_cast<std::size_t>(j) * src.width + i];
                    const double pa = (p >> 24) / 255.0;
                    a += w * pa;
                    r += w * pa * ((p >> 16) & 0xFF);
                    g += w * pa * ((p >> 8) & 0xFF);
                    b += w * pa * (p & 0xFF);
                    area += w;
                }
            }
            std::uint32_t out = 0;
            if (a > 0) {
                auto channel = [](double v) {
                    return static_cast<std::uint32_t>(std::lround(std::min(v, 255.0)));
                };
                out = channel(255 * a / area) << 24 | channel(r / a) << 16 | channel(g / a) << 8 |
                      channel(b / a);
            }
            dst.argb[static_cast<std::size_t>(y) * cx + x] = out;
        }
    return dst;
}

HICON AddIcon(IconImage image) {
    return MakeHandle<HICON>(Icons().Add(std::make_unique<IconImage>(std::move(image))));
}

} // namespace

bool DecodeIconImage(const std::uint8_t* data, std::size_t size, IconImage& image) {
    BITMAPINFOHEADER h;
    if (!data || size < sizeof h)
        return false;
    std::memcpy(&h, data, sizeof h);
    const int bpp = h.biBitCount;
    if (h.biSize < sizeof h || h.biSize > size || h.biPlanes != 1 || h.biCompression != BI_RGB ||
        !(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32))
        return false;
    // The height counts the colour image and the mask stacked, both stored bottom-up.
    const LONG width = h.biWidth, height = h.biHeight / 2;
    if (width <= 0 || width > kMaxIconSide || h.biHeight <= 0 || h.biHeight % 2 != 0 || height > kMaxIconSide)
        return false;
    const std::uint64_t full = bpp <= 8 ? (1u << bpp) : 0;
    if (bpp <= 8 && h.biClrUsed > full)
        return false;
    const std::uint64_t colours = h.biClrUsed ? h.biClrUsed : full;
    const std::uint64_t xorStride = ((std::uint64_t(width) * bpp + 31) / 32) * 4;
    const std::uint64_t andStride = ((std::uint64_t(width) + 31) / 32) * 4;
    const std::uint64_t tableAt = h.biSize, xorAt = tableAt + colours * 4, andAt = xorAt + xorStride * height;
    if (andAt > size || andStride * height > size - andAt)
        return false;

    const std::uint8_t* table = data + tableAt;
    auto paletteColour = [&](unsigned index) -> std::uint32_t {
        if (index >= colours)
            return 0xFF000000;
        const std::uint8_t* q = table + 4 * index;
        return 0xFF000000u | std::uint32_t(q[2]) << 16 | std::uint32_t(q[1]) << 8 | q[0];
    };
    image.width = width;
    image.height = height;
    image.argb.assign(static_cast<std::size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (LONG row = 0; row < height; ++row) {
        const std::uint8_t* src = data + xorAt + xorStride * row;
        std::uint32_t* dst = &image.argb[static_cast<std::size_t>(height - 1 - row) * width];
        for (LONG x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                dst[x] = paletteColour((src[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                dst[x] = paletteColour((src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
                break;
            case 8:
                dst[x] = paletteColour(src[x]);
                break;
            case 24:
                dst[x] = 0xFF000000u | std::uint32_t(src[3 * x + 2]) << 16 |
                         std::uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
                break;
            default:
                dst[x] = ReadU32(src + 4 * x);
                anyAlpha = anyAlpha || (dst[x] >> 24) != 0;
                break;
            }
        }
    }
    if (bpp == 32 && anyAlpha)
        return true;
    // A set mask bit makes the pixel transparent (where the colour is not black it would invert the
    // screen; nothing here can show that, so it is transparent too).
    for (LONG row = 0; row < height; ++row) {
        const std::uint8_t* mask = data + andAt + andStride * row;
        std::uint32_t* dst = &image.argb[static_cast<std::size_t>(height - 1 - row) * width];
        for (LONG x = 0; x < width; ++x) {
            const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
            dst[x] = transparent ? (dst[x] & 0x00FFFFFF) : (dst[x] | 0xFF000000);
        }
    }
    return true;
}

HICON LoadIconFromGroup(WORD id, int cx, int cy) {
    HRSRC group = FindResourceW(ModuleHandle(), MAKEINTRESOURCEW(id), RT_GROUP_ICON);
    const ResourceEntry* g = EntryOf(group);
    if (!g)
        return nullptr;
    std::vector<GroupEntry> entries;
    if (!ReadGroup(g->data, g->size, entries)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A side given as 0 is the chosen image's own; the image is chosen for the other side when only one
    // is given, and for the system's icon size when neither is.
    const int chooseX = cx ? cx : cy ? cy : GetSystemMetrics(SM_CXICON);
    const int chooseY = cy ? cy : cx ? cx : GetSystemMetrics(SM_CYICON);
    const GroupEntry& chosen = Choose(entries, chooseX, chooseY);
    const ResourceEntry* e = EntryOf(FindResourceW(ModuleHandle(), MAKEINTRESOURCEW(chosen.id), RT_ICON));
    if (!e)
        return nullptr;
    IconImage image;
    if (!DecodeIconImage(e->data, e->size, image)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const int wantX = cx ? cx : image.width;
    const int wantY = cy ? cy : image.height;
    if (image.width != wantX || image.height != wantY)
        image = Scale(image, wantX, wantY);
    return AddIcon(std::move(image));
}

bool GetIconImage(HICON icon, IconImage& image) {
    const IconImage* found = Icons().Find(HandleValue(icon));
    if (!found)
        return false;
    image = *found;
    return true;
}

void CountIconHandles(LiveHandles& counts) {
    counts.icons = Icons().LiveCount();
}

} // namespace win32::detail

using namespace win32::detail;

BOOL WINAPI DestroyIcon(HICON hIcon) {
    if (!Icons().Find(HandleValue(hIcon))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Icons().Remove(HandleValue(hIcon));
    return TRUE;
}

// GDI objects: DIB sections, device contexts and brushes, held in handle tables on the GUI thread.
#include "gdi/Internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "gdi/ChangedCopy.h"
#include "gdi/UnchangedRows.h"
#include "HandleTable.h"
#include "Rects.h"

namespace win32::detail {
namespace {

// A DIB section's layout.
struct DibInfo {
    int width = 0, height = 0; // height positive
    bool bottomUp = true;
    int bpp = 0;
    int stride = 0; // bytes per row, positive
    std::uint8_t* bits = nullptr;
};

struct Bitmap {
    DibInfo info;
    BITMAPINFOHEADER header{};
    DWORD masks[3]{};
    std::vector<RGBQUAD> colors;
    std::uint8_t* bits = nullptr; // malloc'd, zero-filled as a new DIB section is
    HDC selectedInto = nullptr;
    bool stock = false;
    ~Bitmap() { std::free(bits); }
};

struct DeviceContext {
    HWND window = nullptr;     // window DC when set
    bool paintClipped = false; // BeginPaint's DC: drawing stays inside paintArea (client coordinates)
    RECT paintArea{};
    HBITMAP bitmap = nullptr; // memory DC: the selected bitmap (the stock 1x1 one at first)
    HBRUSH brush = nullptr;
    DCTextState text;
};

struct Brush {
    COLORREF color = 0;
    bool hollow = false;
    bool stock = false;
};

struct Tables {
    HandleTable<Bitmap> bitmaps{kHandleBitmap};
    HandleTable<DeviceContext> dcs{kHandleDC};
    HandleTable<Brush> brushes{kHandleBrush};
    HBITMAP stockBitmap = nullptr;
    HBRUSH stockBrushes[6]{};
};

Tables& GdiTables() {
    static Tables* tables = new Tables; // lives for the process: handles may be used in static teardown
    return *tables;
}

Bitmap* FindBitmap(HGDIOBJ h) {
    return GdiTables().bitmaps.Find(HandleValue(h));
}
DeviceContext* FindDC(HDC h) {
    return GdiTables().dcs.Find(HandleValue(h));
}
Brush* FindBrush(HGDIOBJ h) {
    return GdiTables().brushes.Find(HandleValue(h));
}

// The 1x1 monochrome bitmap a new memory DC starts with.
HBITMAP StockBitmap() {
    Tables& t = GdiTables();
    if (!t.stockBitmap) {
        auto bm = std::make_unique<Bitmap>();
        bm->info = {1, 1, false, 1, 4, nullptr};
        bm->bits = static_cast<std::uint8_t*>(std::calloc(1, 4));
        bm->colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        bm->info.bits = bm->bits;
        bm->stock = true;
        t.stockBitmap = MakeHandle<HBITMAP>(t.bitmaps.Add(std::move(bm)));
    }
    return t.stockBitmap;
}

// Gathers the rows that a blit changed, one span each, into rectangles of consecutive rows, and notes
// each drawn once it ends: what did not change need not reach the screen again.
class ChangedBands {
public:
    explicit ChangedBands(const DrawTarget& target) : m_target(target) {}
    void AddRow(LONG y, LONG left, LONG right) {
        if (m_band.bottom != y || Empty(m_band)) {
            Finish();
            m_band = {left, y, right, y + 1};
            return;
        }
        m_band.left = std::min(m_band.left, left);
        m_band.right = std::max(m_band.right, right);
        m_band.bottom = y + 1;
    }
    void Finish() {
        NoteDrawn(m_target, m_band);
        m_band = {};
    }

private:
    const DrawTarget& m_target;
    RECT m_band{};
};

} // namespace

bool ValidDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

HDC CreateWindowDC(HWND hwnd, const RECT* paintArea) {
    auto dc = std::make_unique<DeviceContext>();
    dc->window = hwnd;
    if (paintArea) {
        dc->paintClipped = true;
        dc->paintArea = *paintArea;
    }
    return MakeHandle<HDC>(GdiTables().dcs.Add(std::move(dc)));
}

HWND WindowOfDC(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    return dc ? dc->window : nullptr;
}

BOOL DeleteWindowDC(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !dc->window)
        return FALSE;
    GdiTables().dcs.Remove(HandleValue(hdc));
    return TRUE;
}

DCTextState* TextStateOf(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    return dc ? &dc->text : nullptr;
}

bool AcquireDrawTarget(HDC hdc, DrawTarget& target) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return false;
    target = DrawTarget{};
    if (dc->window) {
        WindowSurface s;
        if (!ResolveWindowSurface(dc->window, s) || !s.pixels)
            return false;
        target.pixels = s.pixels;
        target.pitch = s.pitch;
        target.width = s.width;
        target.height = s.height;
        target.origin = s.clientOrigin;
        target.clip = s.clip;
        if (dc->paintClipped) {
            const RECT& a = dc->paintArea;
            const POINT o = s.clientOrigin;
            target.clip = Intersect(s.clip, RECT{a.left + o.x, a.top + o.y, a.right + o.x, a.bottom + o.y});
        }
        target.window = dc->window;
        target.versionBefore = NewSurfaceVersion(dc->window);
        return true;
    }
    Bitmap* bm = FindBitmap(dc->bitmap);
    if (!bm || bm->info.bpp != 32)
        return false;
    const DibInfo& d = bm->info;
    const std::ptrdiff_t words = d.stride / 4;
    target.pixels = reinterpret_cast<std::uint32_t*>(d.bits) + (d.bottomUp ? (d.height - 1) * words : 0);
    target.pitch = d.bottomUp ? -words : words;
    target.width = d.width;
    target.height = d.height;
    target.clip = {0, 0, d.width, d.height};
    return true;
}

void NoteDrawn(const DrawTarget& target, const RECT& rcSurface) {
    if (target.window && rcSurface.right > rcSurface.left && rcSurface.bottom > rcSurface.top)
        MarkWindowSurfaceChanged(target.window, rcSurface);
}

void FillDCRect(const DrawTarget& target, const RECT& rc, std::uint32_t word) {
    const RECT s = target.ToSurface(rc);
    for (LONG y = s.top; y < s.bottom; ++y)
        std::fill_n(&target.At(s.left, y), std::max<LONG>(s.right - s.left, 0), word);
    NoteDrawn(target, s);
}

HBRUSH CreateSystemBrush(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FindBrush(brush)->stock = true;
    return brush;
}

void CountGdiHandles(LiveHandles& counts) {
    counts.dcs = GdiTables().dcs.LiveCount();
    counts.bitmaps = GdiTables().bitmaps.LiveCount();
    counts.brushes = GdiTables().brushes.LiveCount();
}

} // namespace win32::detail

using namespace win32::detail;

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD offset) {
    if (ppvBits)
        *ppvBits = nullptr;
    if (!pbmi || hSection || offset != 0 || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    const int bpp = h.biBitCount;
    const bool bitfields = h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == std::numeric_limits<LONG>::min() || h.biPlanes != 1 || !ValidDepth(bpp) ||
        (h.biCompression != BI_RGB && !bitfields)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::int64_t width = h.biWidth, height = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
    const std::int64_t stride = ((width * bpp + 31) & ~std::int64_t{31}) / 8;
    if (stride > std::numeric_limits<int>::max() || stride * height > std::numeric_limits<int>::max()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto bm = std::make_unique<Bitmap>();
    bm->bits = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(stride * height), 1));
    if (!bm->bits) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bm->header = h;
    bm->header.biSize = sizeof(BITMAPINFOHEADER);
    // The colour table follows the header, which biSize measures. The masks sit in the 12 bytes after
    // the first 40 either way: behind a plain header, or in a larger header's own mask fields.
    const auto* afterHeader = reinterpret_cast<const std::uint8_t*>(pbmi) + h.biSize;
    if (bpp <= 8) {
        const DWORD full = 1u << bpp;
        const DWORD given = (h.biClrUsed == 0 || h.biClrUsed > full) ? full : h.biClrUsed;
        bm->colors.assign(full, RGBQUAD{0, 0, 0, 0});
        std::memcpy(bm->colors.data(), afterHeader, given * sizeof(RGBQUAD));
    }
    if (bitfields)
        std::memcpy(bm->masks, pbmi->bmiColors, sizeof bm->masks);
    bm->info.width = static_cast<int>(width);
    bm->info.height = static_cast<int>(height);
    bm->info.bottomUp = h.biHeight > 0;
    bm->info.bpp = bpp;
    bm->info.stride = static_cast<int>(stride);
    bm->info.bits = bm->bits;
    if (ppvBits)
        *ppvBits = bm->bits;
    return MakeHandle<HBITMAP>(GdiTables().bitmaps.Add(std::move(bm)));
}

int WINAPI GetObjectW(HGDIOBJ h, int c, LPVOID pv) {
    Bitmap* bm = FindBitmap(h);
    if (!bm)
        return 0;
    if (!pv)
        return sizeof(DIBSECTION);
    if (c < static_cast<int>(sizeof(BITMAP)))
        return 0;
    DIBSECTION ds{};
    ds.dsBm.bmWidth = bm->info.width;
    ds.dsBm.bmHeight = bm->info.height;
    ds.dsBm.bmWidthBytes = bm->info.stride;
    ds.dsBm.bmPlanes = 1;
    ds.dsBm.bmBitsPixel = static_cast<WORD>(bm->info.bpp);
    ds.dsBm.bmBits = bm->bits;
    ds.dsBmih = bm->header;
    std::memcpy(ds.dsBitfields, bm->masks, sizeof ds.dsBitfields);
    const int n = c >= static_cast<int>(sizeof(DIBSECTION)) ? static_cast<int>(sizeof(DIBSECTION))
                                                            : static_cast<int>(sizeof(BITMAP));
    std::memcpy(pv, &ds, n);
    return n;
}

HDC WINAPI CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<DeviceContext>();
    HBITMAP stock = StockBitmap();
    dc->bitmap = stock;
    dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return MakeHandle<HDC>(GdiTables().dcs.Add(std::move(dc)));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || dc->window)
        return FALSE;
    if (Bitmap* bm = FindBitmap(dc->bitmap); bm && !bm->stock)
        bm->selectedInto = nullptr;
    GdiTables().dcs.Remove(HandleValue(hdc));
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    if (Bitmap* bm = FindBitmap(h)) {
        // A bitmap can be selected into one memory DC at a time, and never into a window DC.
        if (dc->window || (!bm->stock && bm->selectedInto && bm->selectedInto != hdc))
            return nullptr;
        HBITMAP previous = dc->bitmap;
        if (Bitmap* old = FindBitmap(previous); old && !old->stock)
            old->selectedInto = nullptr;
        if (!bm->stock)
            bm->selectedInto = hdc;
        dc->bitmap = static_cast<HBITMAP>(h);
        return previous;
    }
    if (FindBrush(h)) {
        HBRUSH previous = dc->brush;
        dc->brush = static_cast<HBRUSH>(h);
        return previous;
    }
    if (HandleValue(h) && ((HandleValue(h) >> 24) & 0xFF) == kHandleFont) {
        HFONT previous = dc->text.font;
        dc->text.font = static_cast<HFONT>(h);
        return previous;
    }
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    if (Bitmap* bm = FindBitmap(ho)) {
        if (bm->stock || bm->selectedInto)
            return FALSE;
        GdiTables().bitmaps.Remove(HandleValue(ho));
        return TRUE;
    }
    if (Brush* br = FindBrush(ho)) {
        if (br->stock)
            return TRUE; // deleting a stock object is allowed and does nothing
        GdiTables().brushes.Remove(HandleValue(ho));
        return TRUE;
    }
    return DeleteFont(ho) ? TRUE : FALSE;
}

HGDIOBJ WINAPI GetStockObject(int i) {
    static const COLORREF colours[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                       RGB(64, 64, 64),    RGB(0, 0, 0),       0};
    if (HGDIOBJ font = StockFont(i))
        return font;
    if (i < WHITE_BRUSH || i > NULL_BRUSH)
        return nullptr;
    Tables& t = GdiTables();
    if (!t.stockBrushes[i]) {
        auto br = std::make_unique<Brush>();
        br->color = colours[i];
        br->hollow = i == NULL_BRUSH;
        br->stock = true;
        t.stockBrushes[i] = MakeHandle<HBRUSH>(t.brushes.Add(std::move(br)));
    }
    return t.stockBrushes[i];
}

UINT WINAPI GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
    DeviceContext* dc = FindDC(hdc);
    Bitmap* bm = dc ? FindBitmap(dc->bitmap) : nullptr;
    if (!bm || bm->stock || bm->colors.empty() || !prgbq || iStart >= bm->colors.size())
        return 0;
    const UINT n = std::min<UINT>(cEntries, static_cast<UINT>(bm->colors.size()) - iStart);
    std::memcpy(prgbq, bm->colors.data() + iStart, n * sizeof(RGBQUAD));
    return n;
}

// Drawing here is immediate, so there is never a batch to flush.
BOOL WINAPI GdiFlush() {
    return TRUE;
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                             UINT StartScan, UINT cLines, const VOID* lpvBits, const BITMAPINFO* lpbmi,
                             UINT ColorUse) {
    if (!lpvBits || !lpbmi || ColorUse != DIB_RGB_COLORS)
        return 0;
    const BITMAPINFOHEADER& bh = lpbmi->bmiHeader;
    if (bh.biBitCount != 32 || bh.biCompression != BI_RGB || bh.biWidth <= 0 || bh.biHeight == 0 ||
        bh.biHeight == std::numeric_limits<LONG>::min())
        return 0;
    DrawTarget t;
    if (!AcquireDrawTarget(hdc, t))
        return 0;
    const bool bottomUp = bh.biHeight > 0;
    const std::int64_t srcW = bh.biWidth, srcH = bottomUp ? bh.biHeight : -std::int64_t{bh.biHeight};
    // Scan lines present in the buffer, counted from the bottom of a bottom-up DIB; a top-down DIB is
    // taken whole from its top row.
    const std::int64_t firstScan = bottomUp ? StartScan : 0;
    const std::int64_t lines = std::min<std::int64_t>(cLines, srcH - firstScan);
    if (lines <= 0)
        return 0;
    if (Empty(t.clip))
        return static_cast<int>(lines);
    const auto* src = static_cast<const std::uint32_t*>(lpvBits);
    const CopyPlacement placement{.buffer = src,
                                  .bufferWords = static_cast<std::size_t>(lines * srcW),
                                  .bufferWidth = srcW,
                                  .firstScan = firstScan,
                                  .bottomUp = bottomUp,
                                  .xDest = xDest,
                                  .yDest = yDest,
                                  .width = w,
                                  .height = h,
                                  .xSrc = xSrc,
                                  .ySrc = ySrc,
                                  .window = t.window,
                                  .surface = t.pixels,
                                  .pitch = t.pitch,
                                  .surfaceWidth = t.width,
                                  .surfaceHeight = t.height,
                                  .originX = t.origin.x,
                                  .originY = t.origin.y,
                                  .clipLeft = t.clip.left,
                                  .clipTop = t.clip.top,
                                  .clipRight = t.clip.right,
                                  .clipBottom = t.clip.bottom};
    UnchangedRows unchanged(placement, t.versionBefore);
    ChangedBands changed(t);
    for (std::int64_t j = 0; j < static_cast<std::int64_t>(h); ++j) {
        // Destination row yDest + j shows DIB row (ySrc + h - 1 - j) counted from the bottom for a
        // bottom-up DIB, and row ySrc + j counted from the top for a top-down one.
        std::int64_t bufferRow;
        if (bottomUp) {
            const std::int64_t fromBottom = std::int64_t{ySrc} + std::int64_t{h} - 1 - j;
            if (fromBottom < firstScan || fromBottom >= firstScan + lines)
                continue;
            bufferRow = fromBottom - firstScan; // bottom-up: buffer row 0 is the lowest line
        } else {
            bufferRow = std::int64_t{ySrc} + j;
            if (bufferRow < 0 || bufferRow >= lines)
                continue;
        }
        const std::int64_t sy = std::int64_t{t.origin.y} + yDest + j;
        if (sy < t.clip.top || sy >= t.clip.bottom)
            continue;
        std::int64_t x0 = std::int64_t{t.origin.x} + xDest, x1 = x0 + w;
        std::int64_t sx0 = xSrc;
        if (x0 < t.clip.left) {
            sx0 += t.clip.left - x0;
            x0 = t.clip.left;
        }
        x1 = std::min<std::int64_t>(x1, t.clip.right);
        if (sx0 < 0) {
            x0 -= sx0;
            sx0 = 0;
        }
        x1 = std::min<std::int64_t>(x1, x0 + (srcW - sx0));
        if (x1 <= x0)
            continue;
        const std::uint32_t* row = src + bufferRow * srcW + sx0;
        const auto count = static_cast<std::size_t>(x1 - x0);
        const WordSpan part = unchanged.PartThatMayHaveChanged(row, count);
        if (part.Empty())
            continue;
        const std::int64_t partLeft = x0 + static_cast<std::int64_t>(part.first);
        const WordSpan span = CopyChangedWords(&t.At(static_cast<int>(partLeft), static_cast<int>(sy)),
                                               row + part.first, part.last - part.first);
        if (!span.Empty())
            changed.AddRow(static_cast<LONG>(sy), static_cast<LONG>(partLeft + span.first),
                           static_cast<LONG>(partLeft + span.last));
    }
    changed.Finish();
    unchanged.Finish(SurfaceVersion(t.window));
    return static_cast<int>(lines);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    auto br = std::make_unique<Brush>();
    br->color = color & 0xFFFFFF;
    return MakeHandle<HBRUSH>(GdiTables().brushes.Add(std::move(br)));
}

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    Brush* br = FindBrush(hbr);
    DrawTarget t;
    if (!br || !lprc || !AcquireDrawTarget(hDC, t))
        return 0;
    if (br->hollow)
        return 1;
    FillDCRect(t, *lprc, PixelWord(br->color));
    return 1;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DrawTarget t;
    if (!AcquireDrawTarget(hdc, t))
        return CLR_INVALID;
    const std::int64_t sx = std::int64_t{x} + t.origin.x, sy = std::int64_t{y} + t.origin.y;
    if (sx < t.clip.left || sx >= t.clip.right || sy < t.clip.top || sy >= t.clip.bottom)
        return CLR_INVALID;
    const std::uint32_t w = t.At(static_cast<int>(sx), static_cast<int>(sy));
    return RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF);
}

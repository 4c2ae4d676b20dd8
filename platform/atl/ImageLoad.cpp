// CImage::Load: a picture file decoded by GDI+ into a bottom-up DIB section. Indexed pictures (1, 4,
// 8 bpp) keep their depth and palette, 16, 24 and 32 bpp pictures without alpha keep their depth;
// anything else (alpha, 48 or 64 bpp, grey) becomes 32 bpp with alpha.
#include <windows.h>

#include <gdiplus.h>

#include <new>
#include <string>
#include <vector>

#include "atl/Image.h"

namespace {

thread_local std::string t_loadError;

HRESULT Failed(HRESULT hr, std::string why) {
    t_loadError = std::move(why);
    return hr;
}

// GDI+ is started on the first Load and left running until the process ends, as the picture
// decoder of a program that loads pictures at any time.
bool StartGdiplus() {
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

HRESULT ResultOf(Gdiplus::Status status) {
    switch (status) {
    case Gdiplus::FileNotFound:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case Gdiplus::AccessDenied:
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case Gdiplus::InvalidParameter:
        return E_INVALIDARG;
    case Gdiplus::OutOfMemory:
    case Gdiplus::ValueOverflow:
        return E_OUTOFMEMORY;
    default:
        return E_FAIL;
    }
}

std::string Describe(Gdiplus::Status status) {
    switch (status) {
    case Gdiplus::FileNotFound:
        return "file not found";
    case Gdiplus::AccessDenied:
        return "file cannot be read";
    case Gdiplus::InvalidParameter:
        return "file name is not valid text";
    case Gdiplus::UnknownImageFormat:
        return "Unsupported image format";
    case Gdiplus::ValueOverflow:
        return "picture too large";
    case Gdiplus::OutOfMemory:
        return "Out of memory";
    default:
        return "cannot decode the picture (GDI+ status " + std::to_string(static_cast<int>(status)) + ")";
    }
}

// The depth of the DIB that holds pixels of `format`, and the format to lock them in.
struct Layout {
    int bpp;
    Gdiplus::PixelFormat lockFormat;
};

Layout LayoutOf(Gdiplus::PixelFormat format) {
    switch (format) {
    case PixelFormat1bppIndexed:
        return {1, format};
    case PixelFormat4bppIndexed:
        return {4, format};
    case PixelFormat8bppIndexed:
        return {8, format};
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565: // a BI_RGB DIB of 16 bpp is 5-5-5
        return {16, PixelFormat16bppRGB555};
    case PixelFormat24bppRGB:
        return {24, format};
    case PixelFormat32bppRGB:
        return {32, format};
    default:
        return {32, PixelFormat32bppARGB};
    }
}

// The bitmap's palette as a DIB colour table; false when GDI+ cannot give it.
bool ReadPalette(Gdiplus::Bitmap& bitmap, int bpp, BITMAPINFO* bmi) {
    const INT size = bitmap.GetPaletteSize();
    if (size < static_cast<INT>(sizeof(Gdiplus::ColorPalette)))
        return false;
    std::vector<unsigned char> storage(static_cast<std::size_t>(size));
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(storage.data());
    if (bitmap.GetPalette(palette, size) != Gdiplus::Ok)
        return false;
    const UINT count = palette->Count < (1u << bpp) ? palette->Count : (1u << bpp);
    bmi->bmiHeader.biClrUsed = count;
    for (UINT i = 0; i < count; ++i) {
        const Gdiplus::ARGB c = palette->Entries[i];
        bmi->bmiColors[i] =
            RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
    }
    return true;
}

} // namespace

HRESULT CImage::Load(LPCWSTR pszFileName) {
    Destroy();
    t_loadError.clear();
    if (!pszFileName)
        return Failed(E_INVALIDARG, "no file name");
    try {
        if (!StartGdiplus())
            return Failed(E_FAIL, "GDI+ cannot start");
        Gdiplus::Bitmap bitmap(pszFileName);
        if (const Gdiplus::Status status = bitmap.GetLastStatus(); status != Gdiplus::Ok)
            return Failed(ResultOf(status), Describe(status));

        // The size is known from the file's header; nothing of that size is decoded before it passes.
        const UINT width = bitmap.GetWidth();
        const UINT height = bitmap.GetHeight();
        if (width == 0 || height == 0)
            return Failed(E_FAIL, "picture has no pixels");
        if (width > UINT(kMaxSide) || height > UINT(kMaxSide) ||
            static_cast<long long>(width) * height > kMaxPixels)
            return Failed(E_OUTOFMEMORY, "picture too large (" + std::to_string(width) + " x " +
                                             std::to_string(height) + ")");

        const Layout layout = LayoutOf(bitmap.GetPixelFormat());
        std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bmi = reinterpret_cast<BITMAPINFO*>(storage.data());
        BITMAPINFOHEADER& h = bmi->bmiHeader;
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = static_cast<LONG>(width);
        h.biHeight = static_cast<LONG>(height); // positive: bottom-up
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(layout.bpp);
        h.biCompression = BI_RGB;
        if (layout.bpp <= 8 && !ReadPalette(bitmap, layout.bpp, bmi))
            return Failed(E_FAIL, "cannot read the palette");

        void* bits = nullptr;
        HBITMAP hbm = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!hbm)
            return Failed(E_OUTOFMEMORY, "cannot create the bitmap");
        const INT stride = static_cast<INT>((width * layout.bpp + 31) / 32 * 4);

        // GDI+ writes top row first; handing it the DIB's last row and a negative stride lays the
        // rows out bottom-up without a copy.
        Gdiplus::BitmapData data{};
        data.Width = width;
        data.Height = height;
        data.Stride = -stride;
        data.PixelFormat = layout.lockFormat;
        data.Scan0 = static_cast<unsigned char*>(bits) + static_cast<std::ptrdiff_t>(height - 1) * stride;
        const Gdiplus::Rect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
        const Gdiplus::Status locked =
            bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                            layout.lockFormat, &data);
        if (locked != Gdiplus::Ok) {
            DeleteObject(hbm);
            return Failed(ResultOf(locked), Describe(locked));
        }
        bitmap.UnlockBits(&data);
        Attach(hbm, DIBOR_BOTTOMUP);
        return S_OK;
    } catch (const std::bad_alloc&) {
        Destroy();
        return Failed(E_OUTOFMEMORY, "Out of memory");
    }
}

const char* CImage::GetLastLoadError() {
    return t_loadError.c_str();
}

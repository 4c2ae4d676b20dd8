// CImage::Load: a picture file decoded by GDI+ into a bottom-up DIB section. Indexed pictures (1, 4,
// 8 bpp) keep their depth and palette, 16, 24 and 32 bpp pictures without alpha keep their depth;
// anything else (alpha, 48 or 64 bpp, grey) becomes 32 bpp with alpha. A JPEG that lacks its end is
// decoded from memory with the end put back.
#include <windows.h>

#include <gdiplus.h>
#include <shlwapi.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// none when the name cannot be asked about (not valid text, say): GDI+ then judges it.
std::filesystem::file_type FileTypeOf(LPCWSTR pszFileName) {
    try {
        std::error_code ec;
        return std::filesystem::status(std::filesystem::path(pszFileName), ec).type();
    } catch (const std::exception&) {
        return std::filesystem::file_type::none;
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

// The rows of a decoded bitmap in a new bottom-up DIB section of the depth that keeps them.
HRESULT CopyToDib(Gdiplus::Bitmap& bitmap, HBITMAP& out) {
    // The size is known from the file's header; nothing of that size is decoded before it passes.
    const UINT width = bitmap.GetWidth();
    const UINT height = bitmap.GetHeight();
    if (width == 0 || height == 0)
        return Failed(E_FAIL, "picture has no pixels");
    if (width > UINT(CImage::kMaxSide) || height > UINT(CImage::kMaxSide) ||
        static_cast<long long>(width) * height > CImage::kMaxPixels)
        return Failed(E_OUTOFMEMORY,
                      "picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");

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
    const std::size_t stride = (static_cast<std::size_t>(width) * layout.bpp + 31) / 32 * 4;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * layout.bpp + 7) / 8;

    // GDI+ lends its own buffer and the rows are copied, bottom row first: Wine's GDI+ leaves out
    // the last, partly used byte of each row when it writes 1- and 4-bpp rows into a caller's buffer.
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    const Gdiplus::Status locked =
        bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, layout.lockFormat, &data);
    if (locked != Gdiplus::Ok) {
        DeleteObject(hbm);
        return Failed(ResultOf(locked), Describe(locked));
    }
    auto* dib = static_cast<unsigned char*>(bits);
    const auto* src = static_cast<const unsigned char*>(data.Scan0);
    for (UINT y = 0; y < height; ++y)
        std::memcpy(dib + (height - 1 - y) * stride, src + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    rowBytes);
    bitmap.UnlockBits(&data);
    out = hbm;
    return S_OK;
}

HRESULT Decode(Gdiplus::Bitmap& bitmap, HBITMAP& out) {
    if (const Gdiplus::Status status = bitmap.GetLastStatus(); status != Gdiplus::Ok)
        return Failed(ResultOf(status), Describe(status));
    return CopyToDib(bitmap, out);
}

// A JPEG cut short (a copy or a download that stopped) still holds the rows before the cut, and
// decoders show those with the rest filled in; Wine's GDI+ refuses the file unless it ends with the
// end-of-image marker. Such a file, given the marker back, is the whole file plus those two bytes;
// anything else gives nothing, and is decoded from its file.
std::vector<BYTE> JpegGivenItsEnd(LPCWSTR pszFileName) {
    std::filesystem::path path;
    try {
        path = std::filesystem::path(pszFileName);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return {}; // not valid text: GDI+ judges the name
    }
    std::ifstream file(path, std::ios::binary);
    unsigned char start[2] = {}, end[2] = {};
    if (!file.read(reinterpret_cast<char*>(start), 2) || start[0] != 0xFF || start[1] != 0xD8)
        return {};
    if (!file.seekg(-2, std::ios::end) || !file.read(reinterpret_cast<char*>(end), 2) ||
        (end[0] == 0xFF && end[1] == 0xD9))
        return {};
    const std::streamoff size = file.seekg(0, std::ios::end).tellg();
    // A memory stream's size is a UINT; no picture that passes the limits needs a file this large.
    if (size <= 0 || size > 0x40000000)
        return {};
    std::vector<BYTE> bytes(static_cast<std::size_t>(size) + 2);
    if (!file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    bytes[bytes.size() - 2] = 0xFF;
    bytes[bytes.size() - 1] = 0xD9;
    return bytes;
}

} // namespace

HRESULT CImage::Load(LPCWSTR pszFileName) {
    Destroy();
    t_loadError.clear();
    if (!pszFileName)
        return Failed(E_INVALIDARG, "no file name");
    try {
        // GDI+ reports a missing or unreadable file as a generic failure on some systems (Wine), so
        // those are told apart here first.
        const std::filesystem::file_type kind = FileTypeOf(pszFileName);
        if (kind == std::filesystem::file_type::not_found)
            return Failed(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "file not found");
        if (kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::none)
            return Failed(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), "not a regular file");
        if (!StartGdiplus())
            return Failed(E_FAIL, "GDI+ cannot start");
        HBITMAP hbm = nullptr;
        HRESULT hr;
        if (const std::vector<BYTE> repaired = JpegGivenItsEnd(pszFileName); !repaired.empty()) {
            IStream* stream = SHCreateMemStream(repaired.data(), static_cast<UINT>(repaired.size()));
            if (!stream)
                return Failed(E_OUTOFMEMORY, "Out of memory");
            {
                Gdiplus::Bitmap bitmap(stream); // reads the stream for as long as it lives
                hr = Decode(bitmap, hbm);
            }
            stream->Release();
        } else {
            Gdiplus::Bitmap bitmap(pszFileName);
            hr = Decode(bitmap, hbm);
        }
        if (hr != S_OK)
            return hr;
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

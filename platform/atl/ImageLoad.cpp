// CImage::Load: a picture file decoded by the backend into a bottom-up DIB section of the depth the
// decoded pixel kind asks for, with the palette in its colour table.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "atl/Image.h"
#include "backend/Picture.h"
#include "backend/Utf8.h"

namespace {

thread_local std::string t_loadError;

// UTF-32 (wchar_t here) to UTF-8; false for values that are not characters.
bool ToUtf8(LPCWSTR wide, std::string& utf8) {
    for (; *wide; ++wide)
        if (!backend::AppendUtf8(utf8, static_cast<std::uint32_t>(*wide)))
            return false;
    return true;
}

HRESULT ResultOf(backend::PictureError error) {
    switch (error) {
    case backend::PictureError::NotFound:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case backend::PictureError::Unreadable:
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case backend::PictureError::TooLarge:
    case backend::PictureError::OutOfMemory:
        return E_OUTOFMEMORY;
    default:
        return E_FAIL;
    }
}

HRESULT Failed(HRESULT hr, std::string why) {
    t_loadError = std::move(why);
    return hr;
}

// A bottom-up DIB section holding `picture`, or null.
HBITMAP CreateDib(const backend::Picture& picture) {
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(storage.data());
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = picture.width;
    h.biHeight = picture.height; // positive: bottom-up
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(backend::BitsPerPixel(picture.kind));
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<DWORD>(picture.palette.size());
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const backend::PaletteColor& c = picture.palette[i];
        bmi->bmiColors[i] = RGBQUAD{c.blue, c.green, c.red, 0};
    }
    void* bits = nullptr;
    HBITMAP hbm = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    DIBSECTION ds{};
    if (hbm && (GetObjectW(hbm, sizeof ds, &ds) != int(sizeof ds) ||
                static_cast<std::size_t>(ds.dsBm.bmWidthBytes) != picture.stride)) {
        DeleteObject(hbm);
        hbm = nullptr;
    }
    if (!hbm)
        return nullptr;
    // The decoder's rows run top first and are padded as DIB rows are; the DIB's run bottom first.
    auto* dst = static_cast<unsigned char*>(bits);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(dst + static_cast<std::size_t>(picture.height - 1 - y) * picture.stride,
                    picture.rows.data() + static_cast<std::size_t>(y) * picture.stride, picture.stride);
    return hbm;
}

} // namespace

HRESULT CImage::Load(LPCWSTR pszFileName) {
    Destroy();
    t_loadError.clear();
    if (!pszFileName)
        return Failed(E_INVALIDARG, "no file name");
    try {
        std::string path;
        if (!ToUtf8(pszFileName, path))
            return Failed(E_INVALIDARG, "file name is not valid text");
        const backend::Picture picture = backend::DecodePictureFile(path.c_str(), {kMaxSide, kMaxPixels});
        if (!picture)
            return Failed(ResultOf(picture.error), picture.failure);
        HBITMAP hbm = CreateDib(picture);
        if (!hbm)
            return Failed(E_OUTOFMEMORY, "cannot create the bitmap");
        Attach(hbm);
        return S_OK;
    } catch (const std::bad_alloc&) {
        Destroy();
        return Failed(E_OUTOFMEMORY, "Out of memory");
    }
}

const char* CImage::GetLastLoadError() {
    return t_loadError.c_str();
}

// LoadImageW: bitmap resources become DIB sections; icons are handed to the icon loader.
#include <cstring>
#include <limits>
#include <vector>

#include "gdi/Internal.h"
#include "winbase.h"
#include "module/Internal.h"

namespace win32::detail {

HBITMAP CreateBitmapFromResource(const std::uint8_t* data, std::size_t size) {
    BITMAPINFOHEADER h;
    if (!data || size < sizeof h)
        return nullptr;
    std::memcpy(&h, data, sizeof h);
    const int bpp = h.biBitCount;
    const bool bitfields = h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32);
    if (h.biSize < sizeof h || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == std::numeric_limits<LONG>::min() || h.biPlanes != 1 || !ValidDepth(bpp) ||
        (h.biCompression != BI_RGB && !bitfields) || (bitfields && h.biSize != sizeof h && h.biSize < 52))
        return nullptr;
    // What follows the header: three masks (BI_BITFIELDS with a plain header), then the colour table:
    // biClrUsed entries, or all 2^bpp of them when it is 0 (only indexed depths have a default table).
    const std::uint64_t full = bpp <= 8 ? (1u << bpp) : 0;
    if (bpp <= 8 && h.biClrUsed > full)
        return nullptr;
    const std::uint64_t colours = h.biClrUsed ? h.biClrUsed : full;
    const std::uint64_t masks = bitfields && h.biSize == sizeof h ? 3 : 0;
    const std::uint64_t height = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
    const std::uint64_t stride = ((std::uint64_t(h.biWidth) * bpp + 31) / 32) * 4;
    const std::uint64_t tableAt = h.biSize + masks * 4, bitsAt = tableAt + colours * 4;
    if (bitsAt > size || stride * height > size - bitsAt)
        return nullptr;

    // CreateDIBSection is given a plain header with the masks or the colour table right behind it, whichever
    // header the resource has. The masks sit right after the first 40 bytes with either header: behind a
    // plain one, or in a larger header's own fields.
    const std::size_t tableBytes = static_cast<std::size_t>(bpp <= 8 ? colours * 4 : 0);
    const std::size_t maskBytes = bitfields ? 12 : 0;
    std::vector<std::uint8_t> info(sizeof h + maskBytes + tableBytes + sizeof(RGBQUAD));
    BITMAPINFOHEADER plain = h;
    plain.biSize = sizeof h;
    std::memcpy(info.data(), &plain, sizeof plain);
    std::memcpy(info.data() + sizeof h, data + sizeof h, maskBytes);
    std::memcpy(info.data() + sizeof h, data + tableAt, tableBytes);
    void* bits = nullptr;
    HBITMAP hbm = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
    if (hbm)
        std::memcpy(bits, data + bitsAt, static_cast<std::size_t>(stride * height));
    return hbm;
}

} // namespace win32::detail

using namespace win32::detail;

HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (hInst != ModuleHandle()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (fuLoad & LR_LOADFROMFILE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    switch (type) {
    case IMAGE_BITMAP: {
        if (cx != 0 || cy != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HRSRC res = FindResourceW(hInst, name, RT_BITMAP);
        const ResourceEntry* e = EntryOf(res);
        if (!e)
            return nullptr;
        HBITMAP hbm = CreateBitmapFromResource(e->data, e->size);
        if (!hbm)
            SetLastError(ERROR_INVALID_DATA);
        return hbm;
    }
    case IMAGE_ICON:
        if (cx < 0 || cy < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return LoadIconFromGroup(LOWORD(name), cx, cy);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// The resource reader's internals: the compiled resource file format, and the decoders of bitmap and icon
// resources, offered on plain bytes so that malformed data can be tried without embedding it, and the
// pixels of an icon for the window manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wingdi.h"

namespace win32::detail {

// What the window manager needs of icons: the pixels of an HICON, for the screen window's icon.
struct IconImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb; // top row first, 0xAARRGGBB, alpha from the icon's mask
};
// False for a null or stale icon.
bool GetIconImage(HICON icon, IconImage& image);

// Little-endian fields of resource data, which need not be aligned.
inline std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline std::uint16_t ReadU16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

struct ResourceEntry {
    std::uint16_t type = 0, name = 0; // integer ids
    bool typeIsString = false;        // string types and names are kept apart: never found by id
    bool nameIsString = false;
    std::uint16_t language = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

// Reads the entries of a compiled resource file (an empty leading header, then one header per resource,
// each header and each block of data starting on a 4-byte boundary). False, with `entries` empty, when
// the data does not start with the empty header or any header or size runs past the end.
bool ParseResourceFile(const std::uint8_t* data, std::size_t size, std::vector<ResourceEntry>& entries);

// The program's own resources, read once; empty when it has none or they are malformed.
const std::vector<ResourceEntry>& ModuleResources();
HMODULE ModuleHandle();
// The entry an HRSRC of the program stands for, or null.
const ResourceEntry* EntryOf(HRSRC h);

// A DIB section from a bitmap resource (a BITMAPINFOHEADER, colour table or masks, then the pixels):
// same depth, colour table and orientation, pixel bytes as stored. Null when the data is inconsistent.
HBITMAP CreateBitmapFromResource(const std::uint8_t* data, std::size_t size);

// Decodes an icon image resource (BITMAPINFOHEADER with doubled height, colour table, colour image, AND
// mask) at 1, 4, 8, 24 or 32 bpp. 32-bpp images take alpha from their pixels when any is non-zero, all
// others from the mask. False when the data is inconsistent.
bool DecodeIconImage(const std::uint8_t* data, std::size_t size, IconImage& image);

// The icon of group `id` at cx x cy (a side of 0: the chosen image's own): the best image, scaled when
// needed.
HICON LoadIconFromGroup(WORD id, int cx, int cy);

} // namespace win32::detail

// What the window manager needs of icons: the pixels of an HICON, for the screen window's icon.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/types.h"

namespace win32::detail {

struct IconImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb; // top row first, 0xAARRGGBB, alpha from the icon's mask
};
// False for a null or stale icon.
bool GetIconImage(HICON icon, IconImage& image);

} // namespace win32::detail

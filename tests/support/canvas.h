// A drawing target for tests that look at what was drawn: a memory DC over a top-down 32-bpp DIB
// section, cleared to one pixel word.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace testing_support {

struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    std::uint32_t* bits = nullptr;
    int width, height;
    Canvas(int w, int h, std::uint32_t fill = 0xFFFFFF) : width(w), height(h) {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = -h;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        SelectObject(dc, bitmap);
        std::fill_n(bits, w * h, fill);
    }
    ~Canvas() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    std::uint32_t At(int x, int y) const { return bits[y * width + x]; }
    // The bounding box of pixels that differ from `background`; empty when none do.
    RECT Ink(std::uint32_t background = 0xFFFFFF) const {
        RECT r{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != background) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        if (r.right <= r.left)
            r = RECT{0, 0, 0, 0};
        return r;
    }
};

} // namespace testing_support

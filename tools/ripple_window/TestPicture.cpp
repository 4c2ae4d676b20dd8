#include "TestPicture.h"

#include <algorithm>
#include <cstdint>

namespace {

std::uint32_t Pixel(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

std::uint32_t Shade(int x, int y, int width, int height) {
    const int horizon = height * 2 / 5;
    // The sun: a disc above the horizon.
    const int sx = width * 3 / 4, sy = horizon / 2, sr = std::max(4, height / 10);
    const long long ddx = x - sx, ddy = y - sy;
    if (ddx * ddx + ddy * ddy < static_cast<long long>(sr) * sr)
        return Pixel(255, 220, 90);
    if (y < horizon) { // sky: light at the horizon
        const int t = horizon > 0 ? 255 * y / horizon : 0;
        return Pixel(60 + t / 2, 110 + t / 3, 200 + t / 5);
    }
    // Sea with a checkerboard band across its middle.
    const int band = (height - horizon) / 3;
    const int cell = std::max(4, height / 24);
    if (y >= horizon + band && y < horizon + 2 * band && ((x / cell + y / cell) & 1))
        return Pixel(240, 240, 240);
    const int t = height > horizon ? 255 * (y - horizon) / (height - horizon) : 0;
    return Pixel(20, 90 - t / 4, 140 - t / 3);
}

} // namespace

bool MakeTestPicture(CImage& image, int width, int height) {
    if (!image.Create(width, height, 32))
        return false;
    auto* top = static_cast<std::uint8_t*>(image.GetBits());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(top + static_cast<std::ptrdiff_t>(y) * image.GetPitch());
        for (int x = 0; x < width; ++x)
            row[x] = Shade(x, y, width, height);
    }
    return true;
}

// Enlarging framebuffer rectangles onto the screen plane, nearest-neighbour or bilinear.
#include "backend/Stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace backend {
namespace {

long long FloorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Where screen pixel `d` samples the framebuffer for bilinear filtering: between `first` and `second`,
// `weight`/256 of the way. Pixel centres map onto pixel centres, and the edges are held.
struct Tap {
    int first = 0, second = 0;
    unsigned weight = 0;
};

Tap TapOf(int d, int percent, int size) {
    const long long at = FloorDiv(256LL * (200LL * d + 100 - percent), 2LL * percent);
    const long long index = FloorDiv(at, 256);
    if (index < 0)
        return {0, 0, 0};
    if (index >= size - 1)
        return {size - 1, size - 1, 0};
    return {static_cast<int>(index), static_cast<int>(index) + 1, static_cast<unsigned>(at - index * 256)};
}

// Blends two 0x00RRGGBB pixels, red and blue in one multiply, green in another.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, unsigned weight) {
    const unsigned keep = 256 - weight;
    const std::uint32_t redBlue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
    const std::uint32_t green = (((a & 0xFF00) * keep + (b & 0xFF00) * weight) >> 8) & 0xFF00;
    return redBlue | green;
}

void StretchNearest(const PixelPlane& from, const PixelPlane& to, const Rect& area, int factor) {
    std::vector<int> columns(static_cast<std::size_t>(area.right - area.left));
    for (int x = area.left; x < area.right; ++x)
        columns[x - area.left] = std::min(x / factor, from.width - 1);
    const std::size_t rowBytes = columns.size() * sizeof(std::uint32_t);
    int previous = -1;
    for (int y = area.top; y < area.bottom; ++y) {
        const int sourceRow = std::min(y / factor, from.height - 1);
        std::uint32_t* out = to.pixels + y * to.pitch + area.left;
        if (sourceRow == previous) {
            std::memcpy(out, out - to.pitch, rowBytes);
            continue;
        }
        const std::uint32_t* in = from.pixels + sourceRow * from.pitch;
        for (std::size_t i = 0; i < columns.size(); ++i)
            out[i] = in[columns[i]];
        previous = sourceRow;
    }
}

void StretchLinear(const PixelPlane& from, const PixelPlane& to, const Rect& area, int percent) {
    std::vector<Tap> columns(static_cast<std::size_t>(area.right - area.left));
    for (int x = area.left; x < area.right; ++x)
        columns[x - area.left] = TapOf(x, percent, from.width);
    for (int y = area.top; y < area.bottom; ++y) {
        const Tap row = TapOf(y, percent, from.height);
        const std::uint32_t* upper = from.pixels + row.first * from.pitch;
        const std::uint32_t* lower = from.pixels + row.second * from.pitch;
        std::uint32_t* out = to.pixels + y * to.pitch + area.left;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Tap& c = columns[i];
            out[i] = Lerp(Lerp(upper[c.first], upper[c.second], c.weight),
                          Lerp(lower[c.first], lower[c.second], c.weight), row.weight);
        }
    }
}

} // namespace

Rect ScreenRectOf(const Rect& changed, int percent, int screenWidth, int screenHeight) {
    if (changed.right <= changed.left || changed.bottom <= changed.top)
        return {};
    // Bilinear samples reach one framebuffer pixel further on each side.
    const int reach = percent % 100 == 0 ? 0 : 1;
    auto low = [&](int v) {
        return static_cast<int>(FloorDiv(static_cast<long long>(v - reach) * percent, 100));
    };
    auto high = [&](int v) {
        return static_cast<int>(-FloorDiv(-static_cast<long long>(v + reach) * percent, 100));
    };
    Rect r{std::max(low(changed.left), 0), std::max(low(changed.top), 0),
           std::min(high(changed.right), screenWidth), std::min(high(changed.bottom), screenHeight)};
    if (r.right <= r.left || r.bottom <= r.top)
        return {};
    return r;
}

void StretchArea(const PixelPlane& framebuffer, const PixelPlane& screen, const Rect& area, int percent) {
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, screen.width),
                       std::min(area.bottom, screen.height)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top || framebuffer.width <= 0 ||
        framebuffer.height <= 0 || percent < 100)
        return;
    if (percent % 100 == 0)
        StretchNearest(framebuffer, screen, clipped, percent / 100);
    else
        StretchLinear(framebuffer, screen, clipped, percent);
}

} // namespace backend

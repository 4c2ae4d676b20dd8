// A plain model of the height field, written for clarity rather than speed: exact 64-bit arithmetic
// wrapped to 32 bits after every step on heights, one cell at a time. The real one must match it bit
// for bit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace oracle {

inline std::int32_t Wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
// Floor of v / 2^k (C++20 defines >> on negative values as exactly this).
inline std::int32_t FloorShift(std::int32_t v, int k) {
    return v >> k;
}

struct Field {
    int width = 0, height = 0, page = 0, dampShift = 2;
    std::vector<std::int32_t> h0, h1;
    std::vector<std::uint32_t> src, out;

    std::int32_t& Cell(std::vector<std::int32_t>& map, int x, int y) { return map[y * width + x]; }

    void Splash(int cx, int cy, int r, int height_, int map) {
        std::vector<std::int32_t>& m = map == 0 ? h0 : h1;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x) {
                const std::int64_t i = y - std::int64_t{cy}, j = x - std::int64_t{cx};
                if (i * i + j * j < std::int64_t{r} * r)
                    Cell(m, x, y) = Wrap(std::int64_t{Cell(m, x, y)} + height_);
            }
    }

    void Propagate(int pg, int k) {
        std::vector<std::int32_t>& t = pg == 0 ? h0 : h1;
        std::vector<std::int32_t>& s = pg == 0 ? h1 : h0;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x) {
                std::int64_t sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0)
                            sum += Cell(s, x + dx, y + dy);
                const std::int32_t v = Wrap(std::int64_t{FloorShift(Wrap(sum), 2)} - Cell(t, x, y));
                Cell(t, x, y) = Wrap(std::int64_t{v} - FloorShift(v, k));
            }
    }

    void Refract() {
        const std::int64_t n = std::int64_t{width} * height;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x) {
                const std::int64_t i = std::int64_t{y} * width + x;
                const std::int32_t dx = Wrap(std::int64_t{h0[i]} - h0[i + 1]);
                const std::int32_t dy = Wrap(std::int64_t{h0[i]} - h0[i + width]);
                const std::int32_t s = Wrap(i + std::int64_t{FloorShift(dy, 3)} * width + FloorShift(dx, 3));
                if (s <= 0 || s >= n)
                    continue;
                const std::uint32_t p = src[s];
                // The channel minus the whole slope, exactly, then clamped.
                const auto channel = [&](int shift) {
                    const std::int64_t c = std::int64_t{(p >> shift) & 0xFF} - dx;
                    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(c, 0, 255)) << shift;
                };
                out[i] = channel(16) | channel(8) | channel(0);
            }
    }

    void Advance() {
        Refract();
        Propagate(page, dampShift);
        page = 1 - page;
    }
};

} // namespace oracle

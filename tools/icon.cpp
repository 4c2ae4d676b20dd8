// Makes res/Ondavel.ico: the program's icon, the logo at 32 x 32 and 16 x 16 pixels, 4 bpp in the standard
// 16-colour VGA palette, each with its AND mask (the corners of the rounded panel are transparent).
//
// Usage: icon OUTPUT.ico
#include <cstdio>

#include "art.h"

using namespace art;

namespace {

// The standard 16-colour VGA palette, as 0xRRGGBB.
constexpr std::uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

int NearestVga(Colour c) {
    int best = 0;
    float bestD = 1e9f;
    for (int i = 0; i < 16; ++i) {
        const Colour v = Hex(kVga[i]);
        const float dr = c.r - v.r, dg = c.g - v.g, db = c.b - v.b;
        const float d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// One icon image: BITMAPINFOHEADER (height doubled for the mask), palette, 4-bit colour rows, 1-bit mask
// rows, all bottom-up with rows padded to 4 bytes.
std::vector<std::uint8_t> IconImage(int size) {
    Canvas canvas(size, size, {}, 0);
    LogoColours colours;
    colours.panelTop = colours.panelBottom = Hex(0x008000);
    colours.ripple = Hex(0xFFFFFF);
    colours.dropLight = colours.highlight = Hex(0xFFFFFF);
    colours.dropDark = Hex(0x00FFFF);
    DrawLogo(canvas, 0, 0, static_cast<float>(size), size < 24, colours, true);

    const int xorStride = (size * 4 + 31) / 32 * 4, andStride = (size + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : {40u, std::uint32_t(size), std::uint32_t(2 * size)})
        PutU32(out, v);
    PutU16(out, 1);
    PutU16(out, 4);
    for (std::uint32_t v : {0u, std::uint32_t((xorStride + andStride) * size), 0u, 0u, 0u, 0u})
        PutU32(out, v);
    for (std::uint32_t rgb : kVga)
        PutU32(out, rgb); // as an RGBQUAD: blue, green, red, 0
    std::vector<std::uint8_t> colour(static_cast<std::size_t>(xorStride) * size),
        mask(static_cast<std::size_t>(andStride) * size);
    for (int y = 0; y < size; ++y) {
        const int row = size - 1 - y;
        for (int x = 0; x < size; ++x) {
            const bool opaque = canvas.AlphaAt(x, y) >= 0.5f;
            const int index = opaque ? NearestVga(canvas.At(x, y)) : 0;
            colour[row * xorStride + x / 2] |= static_cast<std::uint8_t>(index << (x % 2 ? 0 : 4));
            if (!opaque)
                mask[row * andStride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> images[] = {IconImage(32), IconImage(16)};
    std::vector<std::uint8_t> out;
    PutU16(out, 0); // reserved
    PutU16(out, 1); // icon
    PutU16(out, 2); // count
    std::uint32_t offset = 6 + 16 * 2;
    for (int i = 0; i < 2; ++i) {
        const int size = i == 0 ? 32 : 16;
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(16); // colours
        out.push_back(0);
        PutU16(out, 1); // planes
        PutU16(out, 4); // bits per pixel
        PutU32(out, static_cast<std::uint32_t>(images[i].size()));
        PutU32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    if (!WriteFile(argv[1], out)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: 32 x 32 (%zu bytes) and 16 x 16 (%zu bytes)\n", argv[1], images[0].size(),
                images[1].size());
    return 0;
}

// Makes res/Ondavel.ico: the program's icon, the logo at 32 x 32 and 16 x 16 pixels, 4 bpp in the standard
// 16-colour VGA palette, each with its AND mask (the corners of the rounded panel are transparent).
// Given a folder as well, it writes there the desktop's icons as RGBA PNG files SIZE.png: at 16 and 32 px
// the very images of the .ico, at 24, 48, 64, 128 and 256 px the logo drawn in full colour at that size.
//
// Usage: icon OUTPUT.ico [PNG-FOLDER]
#include <png.h>

#include <cstdio>
#include <string>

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

// The logo in the 16 colours of the .ico: true where a pixel is opaque, its palette index in `index`.
Canvas FlatLogo(int size) {
    Canvas canvas(size, size, {}, 0);
    LogoColours colours;
    colours.panelTop = colours.panelBottom = Hex(0x008000);
    colours.ripple = Hex(0xFFFFFF);
    colours.dropLight = colours.highlight = Hex(0xFFFFFF);
    colours.dropDark = Hex(0x00FFFF);
    DrawLogo(canvas, 0, 0, static_cast<float>(size), size < 24, colours, true);
    return canvas;
}

bool Opaque(Canvas& canvas, int x, int y) {
    return canvas.AlphaAt(x, y) >= 0.5f;
}

// One icon image: BITMAPINFOHEADER (height doubled for the mask), palette, 4-bit colour rows, 1-bit mask
// rows, all bottom-up with rows padded to 4 bytes.
std::vector<std::uint8_t> IconImage(int size) {
    Canvas canvas = FlatLogo(size);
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
            const bool opaque = Opaque(canvas, x, y);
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

// RGBA rows, top row first.
std::vector<std::uint8_t> DesktopIcon(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    if (size == 16 || size == 32) {
        Canvas canvas = FlatLogo(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (!Opaque(canvas, x, y))
                    continue; // transparent black, as the AND mask leaves it
                const std::uint32_t rgb = kVga[NearestVga(canvas.At(x, y))];
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                p[0] = rgb >> 16 & 0xFF, p[1] = rgb >> 8 & 0xFF, p[2] = rgb & 0xFF, p[3] = 255;
            }
        return rgba;
    }
    Canvas canvas(size, size, {}, 0);
    DrawLogo(canvas, 0, 0, static_cast<float>(size), false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Colour c = canvas.At(x, y);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const float a = canvas.AlphaAt(x, y);
            p[0] = a > 0 ? ToByte(c.r) : 0, p[1] = a > 0 ? ToByte(c.g) : 0, p[2] = a > 0 ? ToByte(c.b) : 0;
            p[3] = ToByte(a);
        }
    return rgba;
}

bool WritePng(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y)
            png_write_row(png, &rgba[static_cast<std::size_t>(y) * size * 4]);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico [PNG-FOLDER]\n", argv[0]);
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
    if (argc == 3)
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const std::string path = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
            if (!WritePng(path, size, DesktopIcon(size))) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            std::printf("%s\n", path.c_str());
        }
    return 0;
}

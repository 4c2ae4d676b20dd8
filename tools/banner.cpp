// Makes res/banner.bmp: the main dialog's 468 x 64 banner, 8 bpp with a 256-colour table.
// A light background; at the left the logo on its green panel; to its right the title in DejaVu Sans Bold
// between two green rules. The rows are written top row first under a bottom-up header, so the program
// (which shows every picture vertically mirrored) shows the banner the right way up.
//
// Usage: banner OUTPUT.bmp FONT.ttf
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <map>

#include "art.h"

using namespace art;

namespace {

constexpr int kWidth = 468, kHeight = 64;

// Draws `text` with its baseline at y = baseline starting at x, anti-aliased, hinted at this size.
bool DrawText(Canvas& canvas, const char* fontPath, const char* text, int pixelSize, float x, int baseline,
              Colour top, Colour bottom, int& advance) {
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath, 0, &face))
        return false;
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    int penX = static_cast<int>(x) * 64;
    FT_UInt previous = 0;
    for (const char* p = text; *p; ++p) {
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(*p));
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            penX += kern.x;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
            return false;
        const FT_GlyphSlot g = face->glyph;
        const int gx = penX / 64 + g->bitmap_left, gy = baseline - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                const int py = gy + static_cast<int>(row);
                const float t = Clamp01((py - (baseline - pixelSize * 0.75f)) / (pixelSize * 0.75f));
                canvas.Blend(gx + static_cast<int>(col), py, Mix(top, bottom, t), a);
            }
        penX += static_cast<int>(g->advance.x);
        previous = glyph;
    }
    advance = penX / 64 - static_cast<int>(x);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

// The palette entry closest to `c`, by a distance that weights green most, as the eye does.
std::size_t Nearest(const std::vector<std::array<std::uint8_t, 3>>& palette,
                    const std::array<std::uint8_t, 3>& c) {
    std::size_t best = 0;
    long bestD = 1L << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = c[0] - palette[i][0], dg = c[1] - palette[i][1], db = c[2] - palette[i][2];
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// How many pixels have each colour.
using Histogram = std::map<std::array<std::uint8_t, 3>, int>;

Histogram CountColours(const std::vector<std::array<std::uint8_t, 3>>& pixels) {
    Histogram histogram;
    for (const auto& p : pixels)
        ++histogram[p];
    return histogram;
}

// Median cut: splits the colour boxes, most populous and widest first, until there are `count`.
std::vector<std::array<std::uint8_t, 3>> MedianCut(const Histogram& histogram, std::size_t count) {
    struct Entry {
        std::array<std::uint8_t, 3> c;
        int n;
    };
    std::vector<std::vector<Entry>> boxes(1);
    for (const auto& [c, n] : histogram)
        boxes[0].push_back({c, n});
    auto range = [](const std::vector<Entry>& box, int& axis) {
        int best = -1;
        for (int a = 0; a < 3; ++a) {
            int lo = 255, hi = 0;
            for (const Entry& e : box) {
                lo = std::min<int>(lo, e.c[a]);
                hi = std::max<int>(hi, e.c[a]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                axis = a;
            }
        }
        return best;
    };
    while (boxes.size() < count) {
        // The box to split: the largest by colour range weighted with its population.
        std::size_t pick = boxes.size();
        double score = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int axis;
            if (boxes[i].size() < 2)
                continue;
            long pop = 0;
            for (const Entry& e : boxes[i])
                pop += e.n;
            const double s = range(boxes[i], axis) * std::sqrt(double(pop));
            if (s > score) {
                score = s;
                pick = i;
            }
        }
        if (pick == boxes.size())
            break;
        int axis = 0;
        range(boxes[pick], axis);
        auto& box = boxes[pick];
        std::sort(box.begin(), box.end(),
                  [axis](const Entry& a, const Entry& b) { return a.c[axis] < b.c[axis]; });
        long total = 0, half = 0;
        for (const Entry& e : box)
            total += e.n;
        // Cut at the weighted median, leaving at least one colour on each side.
        std::size_t cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            half += box[cut - 1].n;
            if (half * 2 >= total)
                break;
        }
        std::vector<Entry> upper(box.begin() + static_cast<long>(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<std::array<std::uint8_t, 3>> palette;
    for (const auto& box : boxes) {
        double sum[3] = {0, 0, 0};
        long n = 0;
        for (const Entry& e : box) {
            for (int a = 0; a < 3; ++a)
                sum[a] += double(e.c[a]) * e.n;
            n += e.n;
        }
        palette.push_back({static_cast<std::uint8_t>(std::lround(sum[0] / n)),
                           static_cast<std::uint8_t>(std::lround(sum[1] / n)),
                           static_cast<std::uint8_t>(std::lround(sum[2] / n))});
    }
    return palette;
}

// A few rounds of k-means on the median cut's palette: it moves entries to where the pixels are, which
// removes the bands a plain median cut leaves in smooth gradients.
std::vector<std::array<std::uint8_t, 3>> Refine(const Histogram& histogram,
                                                std::vector<std::array<std::uint8_t, 3>> palette) {
    for (int round = 0; round < 12; ++round) {
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const auto& [c, n] : histogram) {
            const std::size_t i = Nearest(palette, c);
            for (int a = 0; a < 3; ++a)
                sums[i][a] += double(c[a]) * n;
            sums[i][3] += n;
        }
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (sums[i][3] > 0)
                for (int a = 0; a < 3; ++a)
                    palette[i][a] = static_cast<std::uint8_t>(std::lround(sums[i][a] / sums[i][3]));
    }
    return palette;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp FONT.ttf\n", argv[0]);
        return 2;
    }
    const Colour background = Hex(0xF3F8F4), rule = Hex(0x2E9A4E);
    Canvas canvas(kWidth, kHeight, background);
    // A faint wash of green towards the bottom, so the banner reads as water-coloured paper.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            canvas.At(x, y) = Mix(background, Hex(0xE2F1E6), Smoothstep(0, kHeight, y) * 0.8f);

    // Rings spreading from a drop in the empty right-hand part, fading outwards: they give the ripples
    // something to bend.
    const float ringX = 398, ringY = 31;
    const float radii[] = {5, 12, 21, 32, 45, 60, 77};
    for (float r : radii)
        Fill(
            canvas, 0, 0, kWidth, kHeight,
            [&](float x, float y, Colour& c) {
                const float d = std::hypot(x - ringX, (y - ringY) * 1.15f);
                if (std::fabs(d - r) > 0.9f)
                    return false;
                c = Mix(background, Hex(0x5DAF7A), 0.75f * (1 - r / 95));
                return true;
            },
            4);

    DrawLogo(canvas, 4, 4, 56, false);

    const int textX = 74, ruleLeft = 70, ruleRight = kWidth - 6;
    for (int y : {6, 55})
        Fill(canvas, ruleLeft, y, ruleRight, y + 3, [&](float x, float py, Colour& c) {
            // Rules of 2.5 px with rounded-off ends.
            if (py > y + 2.5f || x < ruleLeft + 0.5f || x > ruleRight - 0.5f)
                return false;
            c = rule;
            return true;
        });
    int advance = 0;
    if (!DrawText(canvas, argv[2], "Ondavel", 44, textX, 47, Hex(0x1E6B3A), Hex(0x0F3F24), advance)) {
        std::fprintf(stderr, "cannot render the title with %s\n", argv[2]);
        return 1;
    }

    std::vector<std::array<std::uint8_t, 3>> pixels;
    for (const Colour& c : canvas.rgb)
        pixels.push_back({ToByte(c.r), ToByte(c.g), ToByte(c.b)});
    const Histogram histogram = CountColours(pixels);
    auto palette = Refine(histogram, MedianCut(histogram, 256));
    palette.resize(256, {0, 0, 0});

    std::vector<std::uint8_t> out;
    const std::uint32_t imageBytes = kWidth * kHeight, offBits = 14 + 40 + 1024;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offBits + imageBytes);
    PutU32(out, 0);
    PutU32(out, offBits);
    for (std::uint32_t v : {40u, std::uint32_t(kWidth), std::uint32_t(kHeight)})
        PutU32(out, v);
    PutU16(out, 1); // planes
    PutU16(out, 8); // bits per pixel
    for (std::uint32_t v : {0u /* BI_RGB */, imageBytes, 0u, 0u, 256u, 256u})
        PutU32(out, v);
    for (const auto& p : palette) {
        out.push_back(p[2]);
        out.push_back(p[1]);
        out.push_back(p[0]);
        out.push_back(0);
    }
    // Nearest palette entry for every pixel; top row first (see above).
    std::map<std::array<std::uint8_t, 3>, std::uint8_t> nearest;
    for (const auto& p : pixels) {
        auto it = nearest.find(p);
        if (it == nearest.end())
            it = nearest.emplace(p, static_cast<std::uint8_t>(Nearest(palette, p))).first;
        out.push_back(it->second);
    }
    if (!WriteFile(argv[1], out)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d, title %d px wide, %zu colours in the picture\n", argv[1], kWidth, kHeight,
                advance, nearest.size());
    return 0;
}

// Shared drawing helpers of the artwork generators: a floating-point RGBA canvas, anti-aliased shapes by
// supersampling, noise, and the program's logo (a water drop with ripples on a green square panel).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace art {

struct Colour {
    float r = 0, g = 0, b = 0;
};
inline Colour Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}
inline Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour Scale(Colour a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Colour Add(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}
inline float Smoothstep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Straight (not premultiplied) colour with coverage.
struct Canvas {
    int width = 0, height = 0;
    std::vector<Colour> rgb;
    std::vector<float> alpha;
    Canvas(int w, int h, Colour fill = {}, float a = 1)
        : width(w), height(h), rgb(static_cast<std::size_t>(w) * h, fill),
          alpha(static_cast<std::size_t>(w) * h, a) {}
    Colour& At(int x, int y) { return rgb[static_cast<std::size_t>(y) * width + x]; }
    float& AlphaAt(int x, int y) { return alpha[static_cast<std::size_t>(y) * width + x]; }

    // Paints colour `c` over pixel (x, y) with coverage `a` ("over" compositing).
    void Blend(int x, int y, Colour c, float a) {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0)
            return;
        a = Clamp01(a);
        float& da = AlphaAt(x, y);
        const float outA = a + da * (1 - a);
        Colour& d = At(x, y);
        if (outA > 0)
            d = Scale(Add(Scale(c, a), Scale(d, da * (1 - a))), 1 / outA);
        da = outA;
    }
};

// A shape as a test at a point (in pixel units, pixel centres at +0.5) that gives the colour there, or
// false outside. Coverage comes from n x n samples per pixel; `hard` paints a pixel fully when the shape
// covers at least half of it and not at all otherwise (for pictures in a 16-colour palette).
using Shader = std::function<bool(float x, float y, Colour& c)>;

inline void Fill(Canvas& canvas, int x0, int y0, int x1, int y1, const Shader& shader, int n = 8,
                 bool hard = false) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, canvas.width);
    y1 = std::min(y1, canvas.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Colour sum{};
            int hits = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    Colour c;
                    if (shader(x + (i + 0.5f) / n, y + (j + 0.5f) / n, c)) {
                        sum = Add(sum, c);
                        ++hits;
                    }
                }
            const float coverage = float(hits) / (n * n);
            if (hits && (!hard || coverage >= 0.5f))
                canvas.Blend(x, y, Scale(sum, 1.0f / hits), hard ? 1.0f : coverage);
        }
}

// Value noise with smooth interpolation, and its fractal sum, in [0, 1].
inline float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}
inline float Noise(float x, float y, int seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed),
                d = Hash(xi + 1, yi + 1, seed);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}
inline float Fbm(float x, float y, int seed, int octaves = 5) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(x, y, seed + o * 101);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// A small deterministic random generator, so every run makes the same picture.
struct Random {
    std::uint64_t state;
    explicit Random(std::uint64_t seed) : state(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    float Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((state >> 40) & 0xFFFFFF) / float(0x1000000);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// --- The logo: a water drop falling into rippling water, on a green square panel ---------------------------

struct LogoColours {
    Colour panelTop = Hex(0x3FAE5A), panelBottom = Hex(0x1D7A3C), ripple = Hex(0xDDF6E4);
    Colour dropLight = Hex(0xFFFFFF), dropDark = Hex(0x6CBDE8), highlight = Hex(0xFFFFFF);
    // Used only when drawn flat: the outer ring, and the drop's shaded lower-right rim.
    Colour rippleFar = Hex(0xC0C0C0), dropRim = Hex(0x008080);
};

// Inside the rounded square [0, 1]^2 with corner radius r.
inline bool InRoundedSquare(float u, float v, float r) {
    if (u < 0 || v < 0 || u > 1 || v > 1)
        return false;
    const float cu = std::min(std::max(u, r), 1 - r), cv = std::min(std::max(v, r), 1 - r);
    return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}

// The drop: a circle of radius R at (cx, cy) whose outline runs, along its tangents, up to a tip.
inline bool InDrop(float u, float v, float cx, float cy, float R, float tipV) {
    const float du = u - cx, dv = v - cy;
    if (du * du + dv * dv <= R * R)
        return true;
    const float d = cy - tipV; // tip above the centre
    if (v < tipV || v > cy)
        return false;
    // Tangent points from the tip: at height cy - R^2/d, half-width R*sqrt(1 - R^2/d^2).
    const float tv = cy - R * R / d, tw = R * std::sqrt(1 - R * R / (d * d));
    if (v > tv)
        return false; // below the tangent points the circle covers the shape
    const float halfWidth = tw * (v - tipV) / (tv - tipV);
    return std::fabs(du) <= halfWidth;
}

inline bool InEllipseRing(float u, float v, float cx, float cy, float rx, float ry, float thickness) {
    const float e = std::sqrt(((u - cx) / rx) * ((u - cx) / rx) + ((v - cy) / ry) * ((v - cy) / ry));
    return std::fabs(e - 1) * std::min(rx, ry) <= thickness / 2;
}

// Draws the logo into the square of side `size` at (x0, y0). With `simple`, fewer details (small icons).
// With `flat`, hard edges and every part in exactly its one colour (for a 16-colour palette).
inline void DrawLogo(Canvas& canvas, float x0, float y0, float size, bool simple, const LogoColours& k = {},
                     bool flat = false) {
    const float corner = simple ? 0.16f : 0.14f;
    auto uv = [&](float x, float y, float& u, float& v) {
        u = (x - x0) / size;
        v = (y - y0) / size;
    };
    const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    const int ix1 = static_cast<int>(std::ceil(x0 + size)), iy1 = static_cast<int>(std::ceil(y0 + size));
    Fill(
        canvas, ix0, iy0, ix1, iy1,
        [&](float x, float y, Colour& c) {
            float u, v;
            uv(x, y, u, v);
            if (!InRoundedSquare(u, v, corner))
                return false;
            c = Mix(k.panelTop, k.panelBottom, v);
            return true;
        },
        8, flat);
    // Ripples where the drop meets the water: two rings, the outer one fainter, cut by the drop.
    const float waterV = 0.80f;
    struct Ring {
        float rx, ry, width, strength;
    };
    // Flat rings must stay unbroken and apart at a pixel's width, so they are rounder and thicker.
    const std::vector<Ring> rings =
        simple ? std::vector<Ring>{{0.36f, 0.12f, 0.07f, 1.0f}}
        : flat ? std::vector<Ring>{{0.41f, 0.14f, 0.038f, 0.0f}, {0.22f, 0.072f, 0.04f, 1.0f}}
               : std::vector<Ring>{{0.39f, 0.095f, 0.028f, 0.6f}, {0.25f, 0.058f, 0.034f, 1.0f}};
    for (const Ring& r : rings) {
        Fill(
            canvas, ix0, iy0, ix1, iy1,
            [&](float x, float y, Colour& c) {
                float u, v;
                uv(x, y, u, v);
                if (!InRoundedSquare(u, v, corner) || !InEllipseRing(u, v, 0.5f, waterV, r.rx, r.ry, r.width))
                    return false;
                // The near side of a ring catches more light than the far side.
                const float nearSide =
                    flat ? 1.0f : 0.55f + 0.45f * Smoothstep(waterV - r.ry, waterV + r.ry, v);
                c = flat ? (r.strength < 1 ? k.rippleFar : k.ripple)
                         : Mix(k.panelBottom, k.ripple, r.strength * nearSide);
                return true;
            },
            8, flat);
    }
    // The drop, lit from the upper left, with a highlight.
    const float dropCx = 0.5f, dropCy = 0.47f, dropR = simple ? 0.25f : 0.20f;
    const float tipV = simple ? 0.07f : 0.08f;
    Fill(
        canvas, ix0, iy0, ix1, iy1,
        [&](float x, float y, Colour& c) {
            float u, v;
            uv(x, y, u, v);
            if (!InDrop(u, v, dropCx, dropCy, dropR, tipV))
                return false;
            const float shade = Clamp01(0.5f + 1.6f * ((u - dropCx) * 0.7f + (v - dropCy) * 0.7f));
            c = flat ? (shade < 0.35f   ? k.dropLight
                        : shade < 0.92f ? k.dropDark
                                        : k.dropRim)
                     : Mix(k.dropLight, k.dropDark, shade);
            return true;
        },
        8, flat);
    if (!simple && !flat)
        Fill(
            canvas, ix0, iy0, ix1, iy1,
            [&](float x, float y, Colour& c) {
                float u, v;
                uv(x, y, u, v);
                const float hu = (u - (dropCx - 0.075f)) / 0.045f, hv = (v - (dropCy - 0.02f)) / 0.085f;
                if (hu * hu + hv * hv > 1)
                    return false;
                c = k.highlight;
                return true;
            },
            8, flat);
}

inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

inline bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace art

// Makes res/JellyFish.jpg: the demo dialog's picture, 1024 x 768, a jellyfish in deep water, drawn
// procedurally: a murky gradient with light rays from the surface, drifting particles, a translucent bell
// with radial canals and a glowing rim, ruffled oral arms and long trailing tentacles. Fine detail and
// contrast everywhere, so that the water's refraction shows well. Written at JPEG quality 90.
//
// Usage: jellyfish OUTPUT.jpg
#include <cstdio>

#include <jpeglib.h>

#include "art.h"

using namespace art;

namespace {

constexpr int kW = 1024, kH = 768;
constexpr float kPi = 3.14159265f;

// A premultiplied RGBA layer: colour already scaled by coverage, so layers add and blur cleanly.
struct Layer {
    std::vector<Colour> c;
    std::vector<float> a;
    Layer() : c(std::size_t(kW) * kH), a(std::size_t(kW) * kH, 0) {}
    void Over(int x, int y, Colour col, float alpha) {
        if (x < 0 || y < 0 || x >= kW || y >= kH || alpha <= 0)
            return;
        const std::size_t i = std::size_t(y) * kW + x;
        alpha = Clamp01(alpha);
        c[i] = Add(Scale(col, alpha), Scale(c[i], 1 - alpha));
        a[i] = alpha + a[i] * (1 - alpha);
    }
};

// Box blur of the colour, three passes each way: close to a Gaussian.
std::vector<Colour> Blur(const std::vector<Colour>& src, int radius) {
    std::vector<Colour> a = src, b(src.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < kH; ++y) {
            Colour sum{};
            for (int x = -radius; x <= radius; ++x)
                sum = Add(sum, a[std::size_t(y) * kW + std::clamp(x, 0, kW - 1)]);
            for (int x = 0; x < kW; ++x) {
                b[std::size_t(y) * kW + x] = Scale(sum, 1.0f / (2 * radius + 1));
                sum = Add(sum, a[std::size_t(y) * kW + std::min(x + radius + 1, kW - 1)]);
                sum = Add(sum, Scale(a[std::size_t(y) * kW + std::max(x - radius, 0)], -1));
            }
        }
        for (int x = 0; x < kW; ++x) {
            Colour sum{};
            for (int y = -radius; y <= radius; ++y)
                sum = Add(sum, b[std::size_t(std::clamp(y, 0, kH - 1)) * kW + x]);
            for (int y = 0; y < kH; ++y) {
                a[std::size_t(y) * kW + x] = Scale(sum, 1.0f / (2 * radius + 1));
                sum = Add(sum, b[std::size_t(std::min(y + radius + 1, kH - 1)) * kW + x]);
                sum = Add(sum, Scale(b[std::size_t(std::max(y - radius, 0)) * kW + x], -1));
            }
        }
    }
    return a;
}

void Background(std::vector<Colour>& img) {
    const Colour top = Hex(0x1A6E96), middle = Hex(0x0A3458), bottom = Hex(0x020915);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float t = float(y) / kH;
            Colour c = t < 0.45f ? Mix(top, middle, t / 0.45f) : Mix(middle, bottom, (t - 0.45f) / 0.55f);
            // Murk: large, slow variations of the water's density.
            const float murk = Fbm(x / 260.0f, y / 200.0f, 7, 5);
            c = Scale(c, 0.75f + 0.5f * murk);
            img[std::size_t(y) * kW + x] = c;
        }
}

// Beams of light from the surface, fanning out from a point above the picture.
void LightRays(std::vector<Colour>& img) {
    const float sx = 330, sy = -420;
    const Colour light = Hex(0x8FD8EE);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float angle = std::atan2(x - sx, y - sy);
            const float dist = std::hypot(x - sx, y - sy);
            // Bands of the angle, with slowly wandering edges.
            const float bands = Fbm(angle * 9.0f, dist / 900.0f, 21, 4);
            const float fine = Noise(angle * 60.0f, dist / 300.0f, 33);
            float ray = Smoothstep(0.52f, 0.72f, bands) * (0.75f + 0.25f * fine);
            ray *= std::exp(-(y / float(kH)) * 2.6f); // fades with depth
            ray *= Smoothstep(-0.9f, -0.2f, angle) * Smoothstep(1.1f, 0.4f, angle);
            Colour& c = img[std::size_t(y) * kW + x];
            c = Add(c, Scale(light, 0.33f * ray));
        }
}

// Marine snow: many small specks, a few large out-of-focus discs.
void Particles(std::vector<Colour>& img, Random& rnd, int count, float minR, float maxR, float minA,
               float maxA) {
    for (int i = 0; i < count; ++i) {
        const float px = rnd.Range(0, kW), py = rnd.Range(0, kH);
        const float r = minR + (maxR - minR) * std::pow(rnd.Next(), 3.0f);
        const float a = rnd.Range(minA, maxA) * (1.1f - 0.6f * py / kH);
        const Colour col = Mix(Hex(0xCFEFFF), Hex(0xFFF4E0), rnd.Next());
        const int x0 = int(px - r - 2), x1 = int(px + r + 2), y0 = int(py - r - 2), y1 = int(py + r + 2);
        for (int y = std::max(y0, 0); y <= std::min(y1, kH - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, kW - 1); ++x) {
                const float d = std::hypot(x + 0.5f - px, y + 0.5f - py);
                // A soft-edged disc; the big ones keep a brighter rim, as defocused highlights do.
                float k = Clamp01(r + 0.5f - d);
                if (r > 3)
                    k *= 0.55f + 0.45f * Smoothstep(r * 0.5f, r, d);
                Colour& c = img[std::size_t(y) * kW + x];
                c = Mix(c, col, a * k);
            }
    }
}

struct Bell {
    float cx = 575, cy = 285; // centre of the rim
    float rx = 205, ry = 165; // half-width and height of the dome
    float tilt = -0.21f;      // radians, leaning right as it swims
    // Bell-local coordinates: u across (-1 .. 1 at the rim), v up from the rim (0 .. 1 at the apex).
    void ToLocal(float x, float y, float& u, float& v) const {
        const float dx = x - cx, dy = y - cy, c = std::cos(tilt), s = std::sin(tilt);
        u = (dx * c + dy * s) / rx;
        v = -(-dx * s + dy * c) / ry;
    }
    void ToWorld(float u, float v, float& x, float& y) const {
        const float lx = u * rx, ly = -v * ry, c = std::cos(tilt), s = std::sin(tilt);
        x = cx + lx * c - ly * s;
        y = cy + lx * s + ly * c;
    }
    // The margin's height at u: a shallow curve with scallops (lappets).
    static float Margin(float u) {
        return -0.10f * (1 - u * u) - 0.035f * std::fabs(std::sin(u * 8.5f * kPi));
    }
};

void DrawBell(Layer& layer, const Bell& b) {
    const Colour body = Hex(0xE86FB0), deep = Hex(0x8A3D9E), rim = Hex(0xFFD6F0), canal = Hex(0xFFB3DC),
                 gonad = Hex(0xFFA889);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float u, v;
            b.ToLocal(x + 0.5f, y + 0.5f, u, v);
            const float margin = Bell::Margin(u);
            if (v < margin - 0.02f || v > 1.02f || std::fabs(u) > 1.02f)
                continue;
            // The dome: r < 1 inside; a squashed top makes it a bell rather than a half ellipse.
            const float vv = std::max(v, 0.0f);
            const float r = std::sqrt(u * u + std::pow(vv, 2.4f));
            const float pxSize = 1.0f / b.rx;
            const float edge = Clamp01((1 - r) / (1.5f * pxSize)) * Clamp01((v - margin) / (1.5f / b.ry));
            if (edge <= 0)
                continue;
            // Translucent in the middle, dense and bright towards the silhouette.
            const float fresnel = std::pow(Clamp01(r), 3.0f);
            const float mottle = Fbm(u * 6 + 11, v * 6, 5, 4);
            Colour c = Mix(deep, body, 0.35f + 0.65f * vv + 0.2f * (mottle - 0.5f));
            c = Mix(c, rim, 0.75f * fresnel);
            float alpha = 0.32f + 0.5f * fresnel + 0.12f * mottle;
            // Radial canals from the apex to the margin.
            const float theta = std::atan2(u, 1.05f - v);
            const float stripes =
                std::pow(std::fabs(std::cos(theta * 16.0f)), 24.0f) * Smoothstep(0.95f, 0.3f, v);
            c = Mix(c, canal, 0.8f * stripes);
            alpha += 0.3f * stripes;
            // A warm, cloudy glow deep inside the bell, where the animal's organs lie.
            const float core = std::hypot(u / 0.42f, (v - 0.38f) / 0.22f);
            const float cloud =
                Smoothstep(1.0f, 0.2f, core) * (0.55f + 0.45f * Fbm(u * 9 + 3, v * 9 + 8, 41, 4));
            c = Mix(c, gonad, 0.55f * cloud);
            alpha += 0.2f * cloud;
            // The rim glows where the bell thins out over the margin.
            const float lip = Smoothstep(0.08f, 0.0f, v - margin);
            c = Mix(c, rim, 0.6f * lip);
            alpha += 0.35f * lip;
            layer.Over(x, y, c, Clamp01(alpha) * edge);
        }
}

// Ruffled ribbons hanging from under the bell, swaying.
void DrawOralArms(Layer& layer, const Bell& b) {
    const Colour arm = Hex(0xF08AC0), edgeCol = Hex(0xFFE0F2);
    struct Arm {
        float startU, length, sway, phase, width;
    } arms[] = {{-0.22f, 360, 38, 0.0f, 24},
                {0.18f, 400, 44, 1.7f, 26},
                {-0.05f, 430, 30, 3.1f, 20},
                {0.36f, 320, 34, 4.4f, 18}};
    for (const Arm& a : arms) {
        float sx, sy;
        b.ToWorld(a.startU, 0.06f, sx, sy); // from inside the bell, which is drawn over their tops
        for (int y = int(sy); y < std::min(kH, int(sy + a.length)); ++y) {
            const float t = (y - sy) / a.length;
            const float centre = sx - 90 * t * t + a.sway * std::sin(t * 5.2f + a.phase) * t + 30 * t;
            const float ruffle =
                1 + 0.28f * std::sin(y * 0.085f + a.phase * 3) + 0.14f * std::sin(y * 0.23f + a.phase);
            const float w =
                a.width * std::pow(1 - t, 0.6f) * ruffle * (0.45f + 0.55f * Smoothstep(0, 0.12f, t)) + 1;
            for (int x = int(centre - w - 2); x <= int(centre + w + 2); ++x) {
                const float d = std::fabs(x + 0.5f - centre) / w;
                if (d > 1.05f)
                    continue;
                const float cover = Clamp01((1 - d) * w + 0.5f);
                const float frill = std::pow(d, 4.0f);
                const float fold = 0.5f + 0.5f * std::sin((x - centre) * 0.5f + y * 0.13f);
                Colour c = Mix(arm, edgeCol, 0.7f * frill + 0.2f * fold);
                const float alpha = (0.28f + 0.45f * frill + 0.12f * fold) * (1 - 0.85f * t);
                layer.Over(x, y, c, alpha * cover);
            }
        }
    }
}

// Long thin tentacles from the margin, trailing down and to the left.
void DrawTentacles(Layer& layer, const Bell& b, Random& rnd) {
    std::vector<float> cover(std::size_t(kW) * kH);
    const int count = 30;
    for (int i = 0; i < count; ++i) {
        const float u = -0.95f + 1.9f * (i + rnd.Range(0.1f, 0.9f)) / count;
        float x, y;
        b.ToWorld(u, Bell::Margin(u) + 0.01f, x, y);
        const float length = rnd.Range(380, 620), amp = rnd.Range(10, 34), freq = rnd.Range(0.010f, 0.022f);
        const float phase = rnd.Range(0, 2 * kPi), drift = rnd.Range(-0.55f, -0.15f),
                    width = rnd.Range(1.4f, 2.6f);
        const float brightness = rnd.Range(0.55f, 1.0f);
        std::fill(cover.begin(), cover.end(), 0.0f);
        float px = x, py = y;
        int bx0 = kW, by0 = kH, bx1 = 0, by1 = 0;
        for (int s = 1; s <= 300; ++s) {
            const float t = s / 300.0f, along = t * length;
            const float nx =
                x + drift * along * t + u * 40 * t + amp * t * std::sin(along * freq * 2 * kPi / 4 + phase);
            const float ny = y + along;
            const float w = width * (1 - 0.75f * t);
            // A capsule from the previous point: coverage from the distance to the segment.
            const int x0 = int(std::min(px, nx) - w - 2), x1 = int(std::max(px, nx) + w + 2);
            const int y0 = int(std::min(py, ny) - w - 2), y1 = int(std::max(py, ny) + w + 2);
            for (int yy = std::max(y0, 0); yy <= std::min(y1, kH - 1); ++yy)
                for (int xx = std::max(x0, 0); xx <= std::min(x1, kW - 1); ++xx) {
                    const float qx = xx + 0.5f - px, qy = yy + 0.5f - py, dx = nx - px, dy = ny - py;
                    const float h = Clamp01((qx * dx + qy * dy) / (dx * dx + dy * dy));
                    const float d = std::hypot(qx - h * dx, qy - h * dy);
                    const float k = Clamp01(w / 2 + 0.5f - d) * (1 - 0.9f * t) * brightness;
                    float& cv = cover[std::size_t(yy) * kW + xx];
                    cv = std::max(cv, k);
                }
            bx0 = std::max(0, std::min(bx0, x0));
            by0 = std::max(0, std::min(by0, y0));
            bx1 = std::min(kW - 1, std::max(bx1, x1));
            by1 = std::min(kH - 1, std::max(by1, y1));
            px = nx;
            py = ny;
        }
        const Colour col = Mix(Hex(0xFFC2E6), Hex(0xFFFFFF), rnd.Next() * 0.6f);
        for (int yy = by0; yy <= by1; ++yy)
            for (int xx = bx0; xx <= bx1; ++xx)
                layer.Over(xx, yy, col, 0.85f * cover[std::size_t(yy) * kW + xx]);
    }
}

bool WriteJpeg(const char* path, const std::vector<Colour>& img) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = kW;
    cinfo.image_height = kH;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(kW * 3);
    Random grain(99);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < kW; ++x) {
            // A little noise before rounding keeps the dark gradients free of bands.
            const float n = (grain.Next() - 0.5f) / 255.0f;
            const Colour& c = img[std::size_t(y) * kW + x];
            row[3 * x] = ToByte(c.r + n);
            row[3 * x + 1] = ToByte(c.g + n);
            row[3 * x + 2] = ToByte(c.b + n);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    Random rnd(20240611);
    std::vector<Colour> img(std::size_t(kW) * kH);
    Background(img);
    LightRays(img);
    Particles(img, rnd, 60, 4, 14, 0.05f, 0.14f);       // far, out of focus
    Particles(img, rnd, 2600, 0.4f, 1.6f, 0.25f, 0.8f); // marine snow

    const Bell bell;
    Layer jelly;
    DrawTentacles(jelly, bell, rnd);
    DrawOralArms(jelly, bell);
    DrawBell(jelly, bell);

    // The animal glows: a wide soft halo of its own light, then the animal itself over the water.
    const std::vector<Colour> halo = Blur(jelly.c, 18);
    for (std::size_t i = 0; i < img.size(); ++i) {
        img[i] = Add(img[i], Scale(halo[i], 0.55f));
        img[i] = Add(jelly.c[i], Scale(img[i], 1 - jelly.a[i]));
    }
    Particles(img, rnd, 25, 1.5f, 3.0f, 0.3f, 0.7f); // a few near specks in front

    // Darker corners draw the eye to the middle.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float dx = (x - kW / 2.0f) / (kW / 2.0f), dy = (y - kH / 2.0f) / (kH / 2.0f);
            img[std::size_t(y) * kW + x] =
                Scale(img[std::size_t(y) * kW + x], 1 - 0.35f * Smoothstep(0.6f, 1.6f, dx * dx + dy * dy));
        }

    if (!WriteJpeg(argv[1], img)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[1], kW, kH);
    return 0;
}

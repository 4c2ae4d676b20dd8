// The cases the tick is timed in, shared by the benchmark (advance_bench.cpp) and the probe that runs
// on both builds (tick_probe.cpp): a picture of a given size under a given weather, and the memory
// baseline, a loop that only moves the bytes a tick over moving water has to move.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "atl/Image.h"
#include "Renderer.h"
#include "WaterEffect.h"

namespace tick_cases {

enum class Weather {
    Program, // the program's rain, a drop every 1.5 s (37 ticks), the rings it sends out alive
    Stormy,  // drops everywhere, thirty times the banner's rain per area: hardly any water at rest
    AtRest,  // no drop, the water still
};

inline const char* Name(Weather weather) {
    return weather == Weather::Program ? "program" : weather == Weather::Stormy ? "stormy" : "at_rest";
}

struct Size {
    int width, height;
};

inline double DropsPerTick(Weather weather, Size size) {
    switch (weather) {
    case Weather::Program:
        return 40.0 / 1500.0;
    case Weather::Stormy: // the banner's rain: one drop every 37 ticks on 468 x 64 pixels
        return 30.0 * size.width * size.height / (468.0 * 64 * 37);
    default:
        return 0;
    }
}

// A random picture under the weather, the host's drops (radius 5, height 800, into the map of the
// page): the field looks alike however many ticks are timed.
class Scene {
public:
    Scene(Size size, Weather weather) : m_size(size), m_dropsPerTick(DropsPerTick(weather, size)) {
        m_image.Create(size.width, size.height, 32);
        for (int y = 0; y < size.height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(m_image.GetBits()) +
                                                         static_cast<std::ptrdiff_t>(y) * m_image.GetPitch());
            for (int x = 0; x < size.width; ++x)
                row[x] = static_cast<std::uint32_t>(m_random()) & 0xFFFFFF;
        }
        m_renderer.Build(m_image, nullptr);
        water.AttachSurface(&m_renderer);
        // Long enough for the program's rings to spread to the size they die at, and for the storm to
        // cover the field.
        const int warmUp = weather == Weather::Program ? 400 : weather == Weather::Stormy ? 60 : 2;
        for (int k = 0; k < warmUp; ++k)
            Tick();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Tick() {
        for (m_owed += m_dropsPerTick; m_owed >= 1; m_owed -= 1)
            water.Splash(static_cast<int>(m_random() % (m_size.width + 1)),
                         static_cast<int>(m_random() % (m_size.height + 1)), 5, 800, water.m_nPage);
        water.Advance();
    }

    CWaterEffect water;

private:
    Size m_size;
    double m_dropsPerTick, m_owed = 0;
    std::mt19937 m_random{42};
    CImage m_image;
    CRenderer m_renderer;
};

// Bytes a tick over moving water must move at the least, per pixel: both maps and the source read,
// one map and the output written.
constexpr std::int64_t kTickBytes = 20;

// Those streams and nothing else, eight pixels at a time with the tick's vectors, through the caches.
class MemoryBaseline {
public:
    explicit MemoryBaseline(Size size)
        : m_n(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height)), m_h0(m_n, 1),
          m_h1(m_n, 2), m_src(m_n, 3), m_out(m_n, 4) {}

    static bool Runs() { return __builtin_cpu_supports("avx2"); }

    void Tick() {
        Move(m_h0.data(), m_h1.data(), m_page ? m_h1.data() : m_h0.data(), m_src.data(), m_out.data(), m_n);
        m_page ^= 1;
    }

private:
    [[gnu::target("avx2")]] static void Move(const std::uint32_t* h0, const std::uint32_t* h1,
                                             std::uint32_t* t, const std::uint32_t* src, std::uint32_t* out,
                                             std::size_t n) {
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0 + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1 + i));
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), _mm256_add_epi32(a, b));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_xor_si256(p, a));
        }
    }

    std::size_t m_n;
    std::vector<std::uint32_t> m_h0, m_h1, m_src, m_out;
    int m_page = 0;
};

} // namespace tick_cases

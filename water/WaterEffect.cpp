// CWaterEffect's own work: the maps' allocation, drops and their spans; the passes themselves run in
// the sweep (water/Sweep.h).
#include "WaterEffect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "Renderer.h"
#include "RowKernels.h"
#include "Sweep.h"

namespace {

// Heights wrap as 32-bit two's complement: add as unsigned, convert back (modular in C++20).
std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The maps seen as unsigned cells, as the row kernels take them. An int32_t object may be accessed
// through its unsigned counterpart.
std::uint32_t* Unsigned(std::int32_t* p) {
    return reinterpret_cast<std::uint32_t*>(p);
}

} // namespace

CWaterEffect::CWaterEffect()
    : m_nDampShift(2), m_nPage(0), m_nWidth(0), m_nHeight(0), m_pHeight0(nullptr), m_pHeight1(nullptr),
      m_pSource(nullptr), m_pOutput(nullptr) {}

CWaterEffect::~CWaterEffect() {
    FreeMaps();
}

void CWaterEffect::FreeMaps() {
    m_spans.Reset(0, 0);
    delete[] m_pHeight1;
    m_pHeight1 = nullptr;
    delete[] m_pHeight0;
    m_pHeight0 = nullptr;
}

void CWaterEffect::AttachSurface(const CRenderer* pRenderer) {
    // Drop the old field first: if an allocation throws, the object is left unbound and safe to destroy.
    FreeMaps();
    m_nWidth = m_nHeight = 0;
    m_pSource = nullptr;
    m_pOutput = nullptr;
    m_nPage = 0;

    const int width = std::max(pRenderer->m_nWidth, 0), height = std::max(pRenderer->m_nHeight, 0);
    // A field of more cells than the address space can count (a 32-bit size_t) cannot be allocated.
    if (height != 0 &&
        static_cast<std::size_t>(width) > SIZE_MAX / sizeof(std::int32_t) / static_cast<std::size_t>(height))
        throw std::bad_alloc();
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (n != 0) {
        m_pHeight0 = new std::int32_t[n]();
        m_pHeight1 = new std::int32_t[n]();
        m_spans.Reset(width, height);
    }
    m_nWidth = width;
    m_nHeight = height;
    m_pSource = pRenderer->m_pDibBits;
    m_pOutput = pRenderer->m_pOutput;
}

void CWaterEffect::Splash(int x, int y, int nRadius, int nHeight, int nMap) {
    std::int32_t* map = nMap == 0 ? m_pHeight0 : m_pHeight1;
    if (!map)
        return;
    // 64-bit so that any radius and centre clip without overflow.
    const std::int64_t r = nRadius, cx = x, cy = y;
    const std::int64_t i0 = std::max(-r, 1 - cy), i1 = std::min(r, m_nHeight - 1 - cy);
    const std::int64_t j0 = std::max(-r, 1 - cx), j1 = std::min(r, m_nWidth - 1 - cx);
    for (std::int64_t i = i0; i < i1; ++i) {
        for (std::int64_t j = j0; j < j1; ++j) {
            if (i * i + j * j < r * r) {
                std::int32_t& cell = map[(cy + i) * m_nWidth + (cx + j)];
                cell = Add(cell, nHeight);
            }
        }
    }
    m_spans.Splashed(nMap, x, y, nRadius);
}

void CWaterEffect::Stir(POINT pt, int nRadius, int nHeight) {
    Splash(pt.x, pt.y, nRadius, nHeight, 0);
}

bool CWaterEffect::HasInterior() const {
    return m_pHeight0 && m_nWidth >= 3 && m_nHeight >= 3;
}

water::Sweep CWaterEffect::FieldSweep() {
    return water::Sweep(water::ActiveKernels(), water::Field{{Unsigned(m_pHeight0), Unsigned(m_pHeight1)},
                                                             m_pSource,
                                                             m_pOutput,
                                                             m_nWidth,
                                                             m_nHeight,
                                                             &m_spans});
}

void CWaterEffect::Propagate(int nPage, int nShift) {
    if (HasInterior())
        FieldSweep().Propagate(nPage, nShift);
}

void CWaterEffect::Refract() {
    if (HasInterior())
        FieldSweep().Refract();
}

void CWaterEffect::Advance() {
    if (HasInterior())
        FieldSweep().Tick(m_nPage, m_nDampShift);
    m_nPage = m_nPage == 0 ? 1 : 0;
}

void CWaterEffect::NoteWrittenElsewhere() {
    m_spans.AllMayMove();
}

// CWaterEffect: the water surface of one effect. Two height maps, one cell per pixel, drops that raise a
// disc, a damped wave step from one map into the other, and the refraction pass that redraws the output
// from the slope of the first map. Heights wrap as 32-bit two's complement; every division is a floor
// shift. Border cells are never written. The pixel arrays are borrowed from the render surface.
//
// The field keeps, for each row of each map, the span of columns where cells may hold other than 0,
// and for each row of the output where it may show other than the source at rest (water/RowSpans.h):
// its own operations keep them, and a tick works only there. Code that writes a map, the source or
// the output directly calls NoteWrittenElsewhere() before the field's next operation.
#pragma once

#include <cstdint>

#include <windows.h>

#include "RowSpans.h"
#include "Sweep.h"

class CRenderer;

class CWaterEffect {
public:
    CWaterEffect();
    virtual ~CWaterEffect();
    CWaterEffect(const CWaterEffect&) = delete;
    CWaterEffect& operator=(const CWaterEffect&) = delete;

    // Takes the surface's size and pixel arrays and starts both maps flat, page 0.
    void AttachSurface(const CRenderer* pRenderer);
    // Adds nHeight to every interior cell strictly inside the circle; nMap 0 = m_pHeight0, else m_pHeight1.
    void Splash(int x, int y, int nRadius, int nHeight, int nMap);
    void Stir(POINT pt, int nRadius, int nHeight); // always into m_pHeight0
    // One wave step into the map that nPage names (0 = m_pHeight0), from the other one. 0 <= nShift < 32.
    void Propagate(int nPage, int nShift);
    // Output pixels from the source displaced and shaded by the slope of m_pHeight0.
    void Refract();
    // One tick: Refract, Propagate(m_nPage, m_nDampShift), toggle m_nPage; both passes in one sweep.
    void Advance();
    // After the maps, the source or the output were written other than through the operations above:
    // every interior cell may then move and every output pixel differ, until the ticks have seen where.
    // The maps' borders must still hold 0, as the operations above leave them.
    void NoteWrittenElsewhere();

    int m_nDampShift;
    int m_nPage; // the map the next Propagate overwrites
    int m_nWidth;
    int m_nHeight;
    std::int32_t* m_pHeight0;
    std::int32_t* m_pHeight1;
    const std::uint32_t* m_pSource; // borrowed from the surface, only read
    std::uint32_t* m_pOutput;       // borrowed from the surface, written by Refract

private:
    void FreeMaps();
    bool HasInterior() const;
    water::Sweep FieldSweep();

    // Valid while nothing but these operations writes the maps and the output and nothing writes the
    // source, as long as the surface is attached.
    water::FieldSpans m_spans;
};

// CRenderer: the render surface of one effect. The picture as loaded lives in the bits of a 32-bpp DIB
// section, the output buffer beside it; both are width x height pixel words 0x00RRGGBB, row 0 = the
// picture's top row, described by one bottom-up header, so every picture is drawn vertically mirrored.
#pragma once

#include <cstdint>

#include "atl/Image.h"

class CRenderer {
public:
    CRenderer();
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Takes the picture's size, then allocates and fills both arrays; the picture may go afterwards.
    void Build(const CImage& image, HDC dc);
    // (Re)creates the DIB section and the output buffer for m_nWidth x m_nHeight.
    void AllocateSurface(HDC dc);
    // Decodes every pixel of the picture into both arrays.
    void CopyImage(const CImage& image);
    // Draws the output buffer with its top-left corner at `origin`. 0 when there is no surface,
    // otherwise SetDIBitsToDevice's result (scan lines drawn).
    int Present(POINT origin, HDC dc);

    // Whether the surface holds all that its size needs: a DIB section, unless the size is empty.
    // False after a Build whose DIB section could not be created.
    bool IsComplete() const;
    // Back to a surface of no size, freeing whatever part of it was built (after a Build that failed).
    void Empty();

    HBITMAP m_hDib;
    BITMAPINFO m_bmi;
    std::uint32_t* m_pDibBits; // owned by m_hDib
    std::uint32_t* m_pOutput;  // owned here
    int m_nWidth;
    int m_nHeight;
};

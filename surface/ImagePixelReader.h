// CImagePixelReader: single pixels of a picture held in a CImage (a DIB section), as COLORREFs.
// Depths 1, 4 and 8 go through the picture's colour table, 16 is read as three 5-bit fields (x1r5g5b5)
// widened to 8 bits, 24 and 32 as blue, green, red bytes. Memory is read directly: no GDI call per pixel.
#pragma once

#include <memory>

#include "atl/Image.h"

class CImagePixelReader {
public:
    // Fetches the colour table once and holds the image's DC until destruction.
    explicit CImagePixelReader(const CImage& image);
    ~CImagePixelReader();
    CImagePixelReader(const CImagePixelReader&) = delete;
    CImagePixelReader& operator=(const CImagePixelReader&) = delete;

    // 0 <= x < width, 0 <= y < height (row 0 = the picture's top row); not checked.
    COLORREF GetColor(int x, int y) const;

private:
    const CImage& m_image;
    int m_nWidth;
    int m_nHeight;
    int m_nBPP;
    int m_nStride; // bytes from a row to the row below it: negative for bottom-up pictures
    std::unique_ptr<RGBQUAD[]> m_pColorTable;
    const BYTE* m_pBits; // first byte of the top row
};

// CImagePixelReader: a pixel's colour from the picture's bits, by depth.
#include "ImagePixelReader.h"

#include <cstdint>

namespace {

// A 5-bit field spread over 0-255 so that 31 becomes 255, as the other depths fill the range.
BYTE Widen5(unsigned v) {
    return static_cast<BYTE>((v << 3) | (v >> 2));
}

COLORREF FromTable(const RGBQUAD& q) {
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

} // namespace

CImagePixelReader::CImagePixelReader(const CImage& image)
    : m_image(image), m_nWidth(image.GetWidth()), m_nHeight(image.GetHeight()), m_nBPP(image.GetBPP()) {
    // Row length padded to 4 bytes; 64-bit so a wide 8-bpp row cannot overflow. Only the sign comes from
    // the image's pitch.
    const std::int64_t rowBytes = ((std::int64_t{m_nWidth} * m_nBPP + 31) & ~std::int64_t{31}) / 8;
    m_nStride = static_cast<int>(image.GetPitch() < 0 ? -rowBytes : rowBytes);
    if (m_nBPP == 1 || m_nBPP == 4 || m_nBPP == 8) {
        const UINT entries = 1u << m_nBPP;
        // Value-initialised: entries the image's table does not supply read as black.
        m_pColorTable = std::make_unique<RGBQUAD[]>(entries);
        HDC dc = m_image.GetDC();
        GetDIBColorTable(dc, 0, entries, m_pColorTable.get());
        m_image.ReleaseDC();
    }
    m_pBits = static_cast<const BYTE*>(image.GetBits());
    m_image.GetDC(); // held while the reader exists, so the bitmap stays selected in the image's DC
}

CImagePixelReader::~CImagePixelReader() {
    m_image.ReleaseDC();
}

COLORREF CImagePixelReader::GetColor(int x, int y) const {
    const BYTE* row = m_pBits + static_cast<std::ptrdiff_t>(y) * m_nStride;
    switch (m_nBPP) {
    case 1:
        return FromTable(m_pColorTable[(row[x / 8] >> (7 - x % 8)) & 1]);
    case 4:
        return FromTable(m_pColorTable[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F]);
    case 8:
        return FromTable(m_pColorTable[row[x]]);
    case 16: {
        const unsigned w = row[2 * x] | (unsigned{row[2 * x + 1]} << 8);
        return RGB(Widen5((w >> 10) & 31), Widen5((w >> 5) & 31), Widen5(w & 31));
    }
    case 24:
        return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 32:
        return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    default:
        return 0; // no other depth reaches the reader
    }
}

// CRenderer: the DIB section and the output buffer, filled from the picture one pixel at a time and
// drawn with SetDIBitsToDevice.
#include "Renderer.h"

#include <cstddef>

#include "ImagePixelReader.h"

CRenderer::CRenderer()
    : m_hDib(nullptr), m_bmi{}, m_pDibBits(nullptr), m_pOutput(nullptr), m_nWidth(0), m_nHeight(0) {}

CRenderer::~CRenderer() {
    if (m_hDib)
        DeleteObject(m_hDib);
    delete[] m_pOutput;
}

void CRenderer::Build(const CImage& image, HDC dc) {
    m_nWidth = image.GetWidth();
    m_nHeight = image.GetHeight();
    AllocateSurface(dc);
    CopyImage(image);
}

void CRenderer::AllocateSurface(HDC dc) {
    BITMAPINFOHEADER& h = m_bmi.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = m_nWidth;
    h.biHeight = m_nHeight; // positive: bottom-up, row 0 is drawn as the bottom line
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = 0;
    h.biXPelsPerMeter = 0;
    h.biYPelsPerMeter = 0;
    h.biClrUsed = 0;
    h.biClrImportant = 0;

    if (m_hDib) {
        DeleteObject(m_hDib);
        m_hDib = nullptr;
        m_pDibBits = nullptr;
    }
    void* bits = nullptr;
    m_hDib = CreateDIBSection(dc, &m_bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_pDibBits = static_cast<std::uint32_t*>(bits);
    GdiFlush();

    delete[] m_pOutput;
    m_pOutput = nullptr; // stays null if the allocation below throws
    const std::size_t n = static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight);
    if (m_nWidth > 0 && m_nHeight > 0)
        m_pOutput = new std::uint32_t[n];
}

bool CRenderer::IsComplete() const {
    return m_hDib || m_nWidth <= 0 || m_nHeight <= 0;
}

void CRenderer::Empty() {
    m_nWidth = m_nHeight = 0;
    AllocateSurface(nullptr);
}

void CRenderer::CopyImage(const CImage& image) {
    // Either array may be missing when its allocation failed; nothing is written through a null one.
    if (!m_pDibBits && !m_pOutput)
        return;
    CImagePixelReader reader(image);
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            const COLORREF c = reader.GetColor(x, y);
            const std::uint32_t w = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            const std::size_t i = static_cast<std::size_t>(y) * m_nWidth + x;
            if (m_pDibBits)
                m_pDibBits[i] = w;
            if (m_pOutput)
                m_pOutput[i] = w;
        }
    }
}

int CRenderer::Present(POINT origin, HDC dc) {
    if (!m_hDib)
        return 0;
    return SetDIBitsToDevice(dc, origin.x, origin.y, m_nWidth, m_nHeight, 0, 0, 0, m_nHeight, m_pOutput,
                             &m_bmi, DIB_RGB_COLORS);
}

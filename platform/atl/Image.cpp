// CImage over GDI's DIB sections. Loading from files lives in ImageLoad.cpp.
#include "atl/Image.h"

#include <cstddef>
#include <vector>

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, DWORD) {
    Destroy();
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(storage.data());
    bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi->bmiHeader.biWidth = nWidth;
    bmi->bmiHeader.biHeight = nHeight;
    bmi->bmiHeader.biPlanes = 1;
    bmi->bmiHeader.biBitCount = static_cast<WORD>(nBPP);
    bmi->bmiHeader.biCompression = BI_RGB;
    HBITMAP hbm = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    if (!hbm)
        return FALSE;
    // GDI does not report a DIB section's orientation back reliably (GetObjectW may give a positive
    // biHeight for a top-down one), so the image keeps what it asked for.
    Attach(hbm, nHeight < 0 ? DIBOR_TOPDOWN : DIBOR_BOTTOMUP);
    return TRUE;
}

void CImage::Attach(HBITMAP hBitmap, DIBOrientation eOrientation) {
    Destroy();
    DIBSECTION ds{};
    if (!hBitmap || GetObjectW(hBitmap, sizeof ds, &ds) != int(sizeof ds) || !ds.dsBm.bmBits)
        return;
    const int height = ds.dsBm.bmHeight < 0 ? -ds.dsBm.bmHeight : ds.dsBm.bmHeight;
    const int stride = ds.dsBm.bmWidthBytes;
    m_hBitmap = hBitmap;
    m_nWidth = ds.dsBm.bmWidth;
    m_nHeight = height;
    m_nBPP = ds.dsBm.bmBitsPixel;
    // By default the header's sign decides, as ATL's does; an explicit orientation overrides it.
    const bool bottomUp =
        eOrientation == DIBOR_DEFAULT ? ds.dsBmih.biHeight > 0 : eOrientation == DIBOR_BOTTOMUP;
    auto* bits = static_cast<unsigned char*>(ds.dsBm.bmBits);
    if (bottomUp) {
        m_pBits = bits + static_cast<std::ptrdiff_t>(height - 1) * stride;
        m_nPitch = -stride;
    } else {
        m_pBits = bits;
        m_nPitch = stride;
    }
}

HBITMAP CImage::Detach() {
    HBITMAP hbm = m_hBitmap;
    if (m_hDC) {
        SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC(m_hDC);
        m_hDC = nullptr;
        m_nDCRefCount = 0;
    }
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nPitch = m_nBPP = 0;
    return hbm;
}

void CImage::Destroy() {
    if (HBITMAP hbm = Detach())
        DeleteObject(hbm);
}

// The image keeps one memory DC with its bitmap selected while any GetDC is outstanding.
HDC CImage::GetDC() const {
    if (!m_hBitmap)
        return nullptr;
    if (m_nDCRefCount++ == 0) {
        m_hDC = CreateCompatibleDC(nullptr);
        m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
    }
    return m_hDC;
}

void CImage::ReleaseDC() const {
    if (m_nDCRefCount <= 0)
        return;
    if (--m_nDCRefCount == 0) {
        SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC(m_hDC);
        m_hDC = nullptr;
        m_hOldBitmap = nullptr;
    }
}

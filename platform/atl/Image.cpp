// CImage over the platform's DIB sections. Loading from files lives in ImageLoad.cpp.
#include "atl/Image.h"

#include <vector>

#include "gdi/Internal.h"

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
    Attach(hbm);
    return TRUE;
}

void CImage::Attach(HBITMAP hBitmap, DIBOrientation eOrientation) {
    Destroy();
    win32::detail::DibInfo info;
    if (!hBitmap || !win32::detail::GetDibInfo(hBitmap, info))
        return;
    m_hBitmap = hBitmap;
    m_nWidth = info.width;
    m_nHeight = info.height;
    m_nBPP = info.bpp;
    // The bitmap's own orientation decides by default; an explicit one overrides it, as ATL's does.
    const bool bottomUp = eOrientation == DIBOR_DEFAULT ? info.bottomUp : eOrientation == DIBOR_BOTTOMUP;
    if (bottomUp) {
        m_pBits = info.bits + static_cast<std::ptrdiff_t>(info.height - 1) * info.stride;
        m_nPitch = -info.stride;
    } else {
        m_pBits = info.bits;
        m_nPitch = info.stride;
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

int CImage::GetMaxColorTableEntries() const {
    return m_nBPP <= 8 && m_nBPP > 0 ? 1 << m_nBPP : 0;
}

void CImage::GetColorTable(UINT iFirstColor, UINT nColors, RGBQUAD* prgbColors) const {
    GetDIBColorTable(GetDC(), iFirstColor, nColors, prgbColors);
    ReleaseDC();
}

void CImage::SetColorTable(UINT iFirstColor, UINT nColors, const RGBQUAD* prgbColors) {
    SetDIBColorTable(GetDC(), iFirstColor, nColors, prgbColors);
    ReleaseDC();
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

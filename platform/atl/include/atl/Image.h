// CImage: a picture held in a DIB section, with ATL's accessors.
// Offers: Create, Attach (DIBOR_DEFAULT / TOPDOWN / BOTTOMUP), Detach, Destroy, GetWidth,
// GetHeight, GetBPP, GetPitch, GetBits, GetDC/ReleaseDC (the image's own memory DC,
// reference-counted), Load from a file (through GDI+).
// Leaves out: Save, drawing (BitBlt, Draw, StretchBlt), transparency, Load from a stream, resources.
#pragma once

#include <windows.h>

class CImage {
public:
    enum DIBOrientation { DIBOR_DEFAULT, DIBOR_TOPDOWN, DIBOR_BOTTOMUP };

    // Files whose declared size exceeds this many pixels on either side, or kMaxPixels in all, are
    // refused before decoding. The effect's arrays are indexed with 32-bit integers; a 32-bit process
    // also has to find room for the picture about six times over (decoder, DIB, source and output
    // surfaces, two height maps) within 2 GB of address space, so it takes a quarter of the pixels.
    static constexpr bool kWideAddressSpace = sizeof(void*) >= 8;
    static constexpr int kMaxSide = kWideAddressSpace ? 16384 : 8192;
    static constexpr long long kMaxPixels = (kWideAddressSpace ? 64LL : 16LL) * 1024 * 1024;

    CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage() { Destroy(); }

    BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0);
    void Attach(HBITMAP hBitmap, DIBOrientation eOrientation = DIBOR_DEFAULT);
    HBITMAP Detach();
    void Destroy();
    // Decodes a picture file; the name is used as given. S_OK, or a failure HRESULT that leaves the
    // image empty. GetLastLoadError tells why the last Load of this thread failed.
    HRESULT Load(LPCWSTR pszFileName);
    static const char* GetLastLoadError();

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBPP() const { return m_nBPP; }
    int GetPitch() const { return m_nPitch; }
    void* GetBits() { return m_pBits; }
    const void* GetBits() const { return m_pBits; }

    HDC GetDC() const;
    void ReleaseDC() const;

private:
    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr; // first byte of the top row
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPitch = 0; // bytes from a row to the row below: negative for bottom-up
    int m_nBPP = 0;
    mutable HDC m_hDC = nullptr;
    mutable int m_nDCRefCount = 0;
    mutable HGDIOBJ m_hOldBitmap = nullptr;
};

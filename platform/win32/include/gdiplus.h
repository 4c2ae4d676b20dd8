// <gdiplus.h>: the part of GDI+ that reads picture files into memory.
// Offers: GdiplusStartup, Bitmap from a file name or a stream (GetLastStatus, GetWidth,
// GetHeight, GetPixelFormat, GetPaletteSize, GetPalette, LockBits/UnlockBits for reading from our
// buffer), the pixel formats the decoders give, Rect, BitmapData, ColorPalette, Status.
// Leaves out: GdiplusShutdown (once started, GDI+ runs until the process ends), drawing (Graphics),
// writing streams, encoders, metadata, frames, writing locks, locks into the caller's buffer
// (ImageLockModeUserInputBuf), and converting pixels in LockBits: a lock asks for the bitmap's own pixel
// format (else NotImplemented).
// A Bitmap is decoded when it is made, not on first use of its pixels as Windows does, so a file whose
// declared size passes kMaxSide or kMaxPixels is refused before decoding with ValueOverflow; a stream is
// read to its end then, and not needed afterwards.
#pragma once

#include <windows.h>

#include "objbase.h"

#include <memory>

#define PixelFormatIndexed 0x00010000
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
#define PixelFormatCanonical 0x00200000
#define PixelFormat1bppIndexed (1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat4bppIndexed (2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat8bppIndexed (3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat16bppRGB555 (5 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppRGB565 (6 | (16 << 8) | PixelFormatGDI)
#define PixelFormat24bppRGB (8 | (24 << 8) | PixelFormatGDI)
#define PixelFormat32bppRGB (9 | (32 << 8) | PixelFormatGDI)
#define PixelFormat32bppARGB (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical)

namespace Gdiplus {

typedef DWORD ARGB;
typedef INT PixelFormat;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
};

enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                             GdiplusStartupOutput* output);

struct Rect {
    INT X = 0, Y = 0, Width = 0, Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

struct BitmapData {
    UINT Width;
    UINT Height;
    INT Stride;
    Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

struct ColorPalette {
    UINT Flags;
    UINT Count;
    ARGB Entries[1];
};

class Bitmap {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

    explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    explicit Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    Status GetLastStatus() const;
    UINT GetWidth() const;
    UINT GetHeight() const;
    Gdiplus::PixelFormat GetPixelFormat() const;
    INT GetPaletteSize() const;
    Status GetPalette(ColorPalette* palette, INT size) const;
    Status LockBits(const Rect* rect, UINT flags, Gdiplus::PixelFormat format, BitmapData* lockedBitmapData);
    Status UnlockBits(BitmapData* lockedBitmapData);

private:
    struct Decoded;
    void Keep(std::unique_ptr<Decoded> decoded);
    std::unique_ptr<Decoded> m_decoded;
    mutable Status m_lastStatus = Ok;
};

} // namespace Gdiplus

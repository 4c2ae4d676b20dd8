// GDI+ start-up and Bitmap, over the backend's picture decoders.
#include <gdiplus.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "backend/Picture.h"
#include "backend/Utf8.h"

namespace Gdiplus {

struct Bitmap::Decoded {
    backend::Picture picture;
    bool locked = false;
};

namespace {

Status StatusOf(backend::PictureError error) {
    switch (error) {
    case backend::PictureError::NotFound:
        return FileNotFound;
    case backend::PictureError::Unreadable:
        return AccessDenied;
    case backend::PictureError::Unsupported:
        return UnknownImageFormat;
    case backend::PictureError::TooLarge:
        return ValueOverflow;
    case backend::PictureError::OutOfMemory:
        return OutOfMemory;
    default:
        return GenericError;
    }
}

Gdiplus::PixelFormat FormatOf(backend::PixelKind kind) {
    switch (kind) {
    case backend::PixelKind::Indexed1:
        return PixelFormat1bppIndexed;
    case backend::PixelKind::Indexed4:
        return PixelFormat4bppIndexed;
    case backend::PixelKind::Indexed8:
        return PixelFormat8bppIndexed;
    case backend::PixelKind::Rgb555:
        return PixelFormat16bppRGB555;
    case backend::PixelKind::Rgb24:
        return PixelFormat24bppRGB;
    case backend::PixelKind::Rgb32:
        return PixelFormat32bppRGB;
    case backend::PixelKind::Argb32:
        return PixelFormat32bppARGB;
    case backend::PixelKind::None:
        break;
    }
    return 0;
}

} // namespace

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
    if (!token || !input || input->GdiplusVersion != 1)
        return InvalidParameter;
    *token = 1;
    return Ok;
}

Bitmap::Bitmap(const WCHAR* filename, BOOL) {
    if (!filename) {
        m_lastStatus = InvalidParameter;
        return;
    }
    try {
        std::string path;
        for (const WCHAR* c = filename; *c; ++c)
            if (!backend::AppendUtf8(path, static_cast<std::uint32_t>(*c))) {
                m_lastStatus = InvalidParameter;
                return;
            }
        auto decoded = std::make_unique<Decoded>();
        decoded->picture = backend::DecodePictureFile(path.c_str(), {kMaxSide, kMaxPixels});
        Keep(std::move(decoded));
    } catch (const std::bad_alloc&) {
        m_lastStatus = OutOfMemory;
    }
}

// A decoded picture becomes the bitmap's; a failed decode leaves none and says why.
void Bitmap::Keep(std::unique_ptr<Decoded> decoded) {
    if (!decoded->picture) {
        m_lastStatus = StatusOf(decoded->picture.error);
        return;
    }
    m_decoded = std::move(decoded);
}

Bitmap::Bitmap(IStream* stream, BOOL) {
    if (!stream) {
        m_lastStatus = InvalidParameter;
        return;
    }
    try {
        std::vector<BYTE> bytes;
        for (;;) {
            constexpr ULONG kChunk = 64 * 1024;
            const std::size_t had = bytes.size();
            bytes.resize(had + kChunk);
            ULONG read = 0;
            const HRESULT hr = stream->Read(bytes.data() + had, kChunk, &read);
            if (hr != S_OK && hr != S_FALSE) {
                m_lastStatus = GenericError;
                return;
            }
            bytes.resize(had + read);
            if (hr == S_FALSE || read == 0)
                break;
        }
        auto decoded = std::make_unique<Decoded>();
        decoded->picture = backend::DecodePictureMemory(bytes.data(), bytes.size(), {kMaxSide, kMaxPixels});
        Keep(std::move(decoded));
    } catch (const std::bad_alloc&) {
        m_lastStatus = OutOfMemory;
    }
}

Bitmap::~Bitmap() = default;

Status Bitmap::GetLastStatus() const {
    const Status s = m_lastStatus; // asking clears it, as GDI+'s does
    m_lastStatus = Ok;
    return s;
}

UINT Bitmap::GetWidth() const {
    return m_decoded ? static_cast<UINT>(m_decoded->picture.width) : 0;
}

UINT Bitmap::GetHeight() const {
    return m_decoded ? static_cast<UINT>(m_decoded->picture.height) : 0;
}

Gdiplus::PixelFormat Bitmap::GetPixelFormat() const {
    return m_decoded ? FormatOf(m_decoded->picture.kind) : 0;
}

INT Bitmap::GetPaletteSize() const {
    const std::size_t n = m_decoded ? m_decoded->picture.palette.size() : 0;
    return static_cast<INT>(sizeof(ColorPalette) + (n ? n - 1 : 0) * sizeof(ARGB));
}

Status Bitmap::GetPalette(ColorPalette* palette, INT size) const {
    if (!m_decoded || !palette)
        return m_lastStatus = InvalidParameter;
    if (size < GetPaletteSize())
        return m_lastStatus = InsufficientBuffer;
    const auto& colors = m_decoded->picture.palette;
    palette->Flags = 0;
    palette->Count = static_cast<UINT>(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i)
        palette->Entries[i] =
            0xFF000000u | DWORD{colors[i].red} << 16 | DWORD{colors[i].green} << 8 | colors[i].blue;
    return Ok;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, Gdiplus::PixelFormat format, BitmapData* data) {
    if (!m_decoded || !data)
        return m_lastStatus = InvalidParameter;
    const backend::Picture& p = m_decoded->picture;
    const Rect whole(0, 0, p.width, p.height);
    const Rect r = rect ? *rect : whole;
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X > p.width - r.Width ||
        r.Y > p.height - r.Height || (flags & (ImageLockModeWrite | ImageLockModeUserInputBuf)))
        return m_lastStatus = InvalidParameter;
    if (m_decoded->locked)
        return m_lastStatus = WrongState;
    if (format != FormatOf(p.kind))
        return m_lastStatus = NotImplemented;
    const std::size_t bpp = static_cast<std::size_t>(backend::BitsPerPixel(p.kind));
    // Locks that start inside a byte of packed pixels would need the rows shifted: not offered.
    if (r.X * bpp % 8 != 0)
        return m_lastStatus = NotImplemented;
    const std::uint8_t* first = p.rows.data() + p.stride * static_cast<std::size_t>(r.Y) + r.X * bpp / 8;
    data->Scan0 = const_cast<std::uint8_t*>(first);
    data->Stride = static_cast<INT>(p.stride);
    data->Width = static_cast<UINT>(r.Width);
    data->Height = static_cast<UINT>(r.Height);
    data->PixelFormat = format;
    m_decoded->locked = true;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData*) {
    if (!m_decoded || !m_decoded->locked)
        return m_lastStatus = WrongState;
    m_decoded->locked = false;
    return Ok;
}

} // namespace Gdiplus

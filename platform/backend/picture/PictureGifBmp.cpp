// GIF (SDL2_image) and BMP (SDL2). Neither library can be asked for the size before it allocates the
// whole picture, so the size is read here from the format's own header first, and checked; a GIF
// reaches SDL2_image only as the stream that PictureGifStream.cpp rewrites.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "PictureDecoders.h"

namespace backend::detail {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::int32_t I32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(U32(p));
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Decodes with `load` from `rw`, which it then closes; null, with `out` failed, when that fails.
SurfacePtr LoadSurface(SDL_RWops* rw, SDL_Surface* (*load)(SDL_RWops*), Picture& out) {
    if (!rw) {
        Fail(out, PictureError::OutOfMemory, SDL_GetError());
        return nullptr;
    }
    SurfacePtr surface(load(rw));
    SDL_RWclose(rw);
    if (!surface) {
        const char* why = SDL_GetError();
        const bool memory = std::strstr(why, "Out of memory") != nullptr;
        Fail(out, memory ? PictureError::OutOfMemory : PictureError::Corrupt,
             *why ? why : "cannot decode the picture");
    }
    return surface;
}

SDL_Surface* LoadBmp(SDL_RWops* rw) {
    return SDL_LoadBMP_RW(rw, 0);
}
SDL_Surface* LoadGif(SDL_RWops* rw) {
    return IMG_LoadGIF_RW(rw);
}

// Packs an 8-bit-per-index surface into `kind` with its palette.
void CopyIndexed(SDL_Surface* s, PixelKind kind, Picture& out) {
    AllocateRows(out, s->w, s->h, kind);
    const int bpp = BitsPerPixel(kind);
    const unsigned mask = (1u << bpp) - 1;
    for (int y = 0; y < s->h; ++y) {
        const auto* src =
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        std::uint8_t* dst = Row(out, y);
        if (bpp == 8) {
            std::memcpy(dst, src, static_cast<std::size_t>(s->w));
            continue;
        }
        const int perByte = 8 / bpp;
        for (int x = 0; x < s->w; ++x) {
            const int shift = 8 - bpp * (x % perByte + 1); // leftmost pixel in the highest bits
            dst[x / perByte] = static_cast<std::uint8_t>(dst[x / perByte] | (src[x] & mask) << shift);
        }
    }
    const SDL_Palette* palette = s->format->palette;
    const int count = palette ? std::min(palette->ncolors, 1 << bpp) : 0;
    out.palette.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.palette[i] = {palette->colors[i].r, palette->colors[i].g, palette->colors[i].b};
    out.kind = kind;
}

// Converts a surface to one of the direct kinds with SDL's own blitters.
void CopyDirect(SDL_Surface* s, PixelKind kind, Picture& out) {
    const Uint32 format = kind == PixelKind::Rgb555  ? SDL_PIXELFORMAT_RGB555
                          : kind == PixelKind::Rgb24 ? SDL_PIXELFORMAT_BGR24
                                                     : SDL_PIXELFORMAT_ARGB8888; // bytes B, G, R, A
    SurfacePtr converted;
    if (s->format->format != format) {
        converted.reset(SDL_ConvertSurfaceFormat(s, format, 0));
        if (!converted) {
            Fail(out, PictureError::OutOfMemory, SDL_GetError());
            return;
        }
        s = converted.get();
    }
    AllocateRows(out, s->w, s->h, kind);
    const std::size_t rowBytes = static_cast<std::size_t>(s->w) * (BitsPerPixel(kind) / 8);
    for (int y = 0; y < s->h; ++y) {
        const auto* src =
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        std::uint8_t* dst = Row(out, y);
        std::memcpy(dst, src, rowBytes);
        if (kind == PixelKind::Rgb555)
            for (std::size_t i = 1; i < rowBytes; i += 2)
                dst[i] &= 0x7F;
        else if (kind == PixelKind::Rgb32)
            for (std::size_t i = 3; i < rowBytes; i += 4)
                dst[i] = 0xFF;
    }
    out.kind = kind;
}

} // namespace

void DecodeGif(std::FILE* file, const PictureLimits& limits, Picture& out) {
    std::vector<std::uint8_t> stream;
    if (!ReadGifFirstImage(file, limits, out, stream))
        return;
    SurfacePtr s =
        LoadSurface(SDL_RWFromConstMem(stream.data(), static_cast<int>(stream.size())), LoadGif, out);
    if (!s)
        return;
    if (s->format->format == SDL_PIXELFORMAT_INDEX8)
        CopyIndexed(s.get(), PixelKind::Indexed8, out);
    else
        CopyDirect(s.get(), PixelKind::Argb32, out);
}

void DecodeBmp(std::FILE* file, const PictureLimits& limits, Picture& out) {
    std::uint8_t h[70] = {}; // file header, then the info header up to its alpha mask
    if (!ReadBytes(file, h, 18)) {
        Fail(out, PictureError::Corrupt, "BMP header is truncated");
        return;
    }
    const std::uint32_t headerSize = U32(h + 14);
    if (headerSize < 12 || (headerSize > 12 && headerSize < 16) ||
        !ReadBytes(file, h + 18, std::min<std::uint32_t>(headerSize, 56) - 4)) {
        Fail(out, PictureError::Corrupt, "BMP header is truncated or unknown");
        return;
    }
    long long width, height;
    unsigned bitCount;
    std::uint32_t compression = 0;
    if (headerSize == 12) { // OS/2 1.x
        width = U16(h + 18);
        height = U16(h + 20);
        bitCount = U16(h + 24);
    } else {
        width = I32(h + 18);
        height = I32(h + 22); // negative for rows stored top first
        bitCount = U16(h + 28);
        if (headerSize >= 20)
            compression = U32(h + 30);
    }
    if (!AcceptSize(width, height < 0 ? -height : height, limits, out))
        return;
    // BI_ALPHABITFIELDS after a plain header: the four masks follow it.
    if (headerSize == 40 && compression == 6 && !ReadBytes(file, h + 54, 16)) {
        Fail(out, PictureError::Corrupt, "BMP masks are truncated");
        return;
    }
    // An alpha mask: in a V3 header or later, or after a plain one with BI_ALPHABITFIELDS.
    const bool masked = compression == 3 || compression == 6;
    const bool alphaField = (headerSize >= 56 && headerSize != 64) || (headerSize == 40 && compression == 6);
    const bool alpha = masked && alphaField && U32(h + 66) != 0;

    std::rewind(file);
    SurfacePtr s = LoadSurface(SDL_RWFromFP(file, SDL_FALSE), LoadBmp, out);
    if (!s)
        return;
    if (s->format->format == SDL_PIXELFORMAT_INDEX8 && bitCount <= 8)
        CopyIndexed(s.get(), IndexedKind(bitCount), out);
    else if (bitCount == 16)
        CopyDirect(s.get(), alpha ? PixelKind::Argb32 : PixelKind::Rgb555, out);
    else if (bitCount == 24)
        CopyDirect(s.get(), PixelKind::Rgb24, out);
    else
        CopyDirect(s.get(), alpha ? PixelKind::Argb32 : PixelKind::Rgb32, out);
}

} // namespace backend::detail

// PNG through libpng: the header chunk is read and checked before the picture's buffers exist.
// Palette pictures keep their indices; everything else is expanded by libpng's own transforms.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

#include "PictureDecoders.h"

namespace backend::detail {
namespace {

struct PngDecoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rowPointers;
    char message[200] = "PNG decoder failed";

    ~PngDecoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void OnError(png_structp png, png_const_charp text) {
    auto* d = static_cast<PngDecoder*>(png_get_error_ptr(png));
    std::snprintf(d->message, sizeof d->message, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {} // damaged ancillary chunks are skipped quietly

// Rewrites a row of 2-bit indices as 4-bit ones in place, from the right, so that every source byte
// is read before its place is written. Pixels beyond the width become 0.
void WidenTwoBitRow(std::uint8_t* row, int width) {
    for (int j = (width + 1) / 2 - 1; j >= 0; --j) {
        const std::uint8_t src = row[j / 2];
        const int first = 2 * j, shift = (j % 2) ? 2 : 6; // pixel 2j sits at bits shift+1..shift
        const unsigned hi = (src >> shift) & 3u;
        const unsigned lo = first + 1 < width ? (src >> (shift - 2)) & 3u : 0u;
        row[j] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
}

// Everything libpng can jump out of. No local here has a destructor: the jump would skip it.
void Run(PngDecoder& d, std::FILE* file, const PictureLimits& limits, Picture& out) {
    if (setjmp(png_jmpbuf(d.png))) {
        Fail(out, PictureError::Corrupt, d.message);
        return;
    }
    png_structp png = d.png;
    png_infop info = d.info;
    // Our own limits decide, after the header: libpng's smaller defaults would refuse sooner and vaguer.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_init_io(png, file);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!AcceptSize(width, height, limits, out))
        return;
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    PixelKind kind;
    if (colorType == PNG_COLOR_TYPE_PALETTE && !transparent) {
        kind = IndexedKind(bitDepth);
    } else if (colorType == PNG_COLOR_TYPE_RGB && bitDepth == 8 && !transparent) {
        kind = PixelKind::Rgb24;
        png_set_bgr(png);
    } else {
        kind = PixelKind::Argb32;
        png_set_expand(png); // palette to RGB, grey to 8 bits, tRNS to alpha
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // only where there is no alpha yet
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    AllocateRows(out, static_cast<int>(width), static_cast<int>(height), kind);
    if (png_get_rowbytes(png, info) > out.stride) {
        Fail(out, PictureError::Corrupt, "PNG rows larger than expected");
        return;
    }
    d.rowPointers.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        d.rowPointers[y] = Row(out, static_cast<int>(y));
    png_read_image(png, d.rowPointers.data());

    if (kind != PixelKind::Rgb24 && kind != PixelKind::Argb32) {
        if (bitDepth == 2)
            for (png_uint_32 y = 0; y < height; ++y)
                WidenTwoBitRow(Row(out, static_cast<int>(y)), static_cast<int>(width));
        png_colorp colors = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colors, &count);
        const int most = 1 << BitsPerPixel(kind);
        out.palette.resize(static_cast<std::size_t>(count < most ? count : most));
        for (std::size_t i = 0; i < out.palette.size(); ++i)
            out.palette[i] = {colors[i].red, colors[i].green, colors[i].blue};
    }
    out.kind = kind;
}

} // namespace

void DecodePng(std::FILE* file, const PictureLimits& limits, Picture& out) {
    PngDecoder decoder;
    decoder.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoder, OnError, OnWarning);
    if (decoder.png)
        decoder.info = png_create_info_struct(decoder.png);
    if (!decoder.png || !decoder.info) {
        Fail(out, PictureError::OutOfMemory, "Out of memory");
        return;
    }
    Run(decoder, file, limits, out);
}

} // namespace backend::detail

// Picture files decoded into device-independent rows, the one place that knows the decoders.
// Offers: DecodePictureFile (a UTF-8 path), DecodePictureMemory (bytes, for fuzzing and tests).
// JPEG (libjpeg-turbo), PNG (libpng), GIF (SDL2_image, first frame), BMP (SDL2), TIFF (libtiff, first
// page) and ICO (one image, see PictureIco.cpp) are read; the declared size is checked against the
// caller's limits before anything of that size is allocated, and a progressive JPEG of more scans
// than encoders write is refused (see PictureJpeg.cpp).
// Leaves out: other formats (EMF and WMF among them), animation, colour profiles and gamma (samples
// are taken as stored), TIFF's Orientation tag (rows come as stored).
//
// The pixel kind follows what the Windows picture decoder gives for each file:
//   JPEG  colour: Rgb24; grey: Indexed8 with a 256-step grey palette; CMYK: Rgb32.
//   PNG   palette without tRNS: Indexed1/4/8 (2-bit pictures widen to Indexed4); colour without
//         tRNS, 8 bits: Rgb24; grey of any depth, anything with alpha or tRNS, 16 bits a channel: Argb32.
//   GIF   Indexed8 (first frame, at its own size), whatever the depth of its colour table; a
//         transparent index stays an ordinary palette entry.
//   BMP   1/4/8 bits: Indexed1/4/8; 16 bits: Rgb555 (other masks converted), or Argb32 when the
//         masks carry alpha; 24: Rgb24; 32: Rgb32, or Argb32 when the masks carry alpha.
//   TIFF  grey and palette of 1/2/4/8 bits: Indexed1/4/8 (grey with a grey palette, 2 bits widen to
//         Indexed4); RGB 8 bits: Rgb24, with an alpha sample Argb32 (associated alpha divided out);
//         anything else libtiff reads: Argb32 when it has alpha, else Rgb32.
//   ICO   Argb32 whatever the image's depth: the AND mask, or a 32-bit image's own alpha, is alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace backend {

// Byte order within a row is that of a Windows DIB of the same depth.
enum class PixelKind {
    None,     // decoding failed
    Indexed1, // 8 pixels a byte, leftmost in the most significant bit
    Indexed4, // 2 pixels a byte, leftmost in the high nibble
    Indexed8, // one palette index a byte
    Rgb555,   // little-endian words: blue bits 0-4, green 5-9, red 10-14, bit 15 zero
    Rgb24,    // bytes blue, green, red
    Rgb32,    // bytes blue, green, red, 255
    Argb32,   // bytes blue, green, red, alpha (not premultiplied)
};

int BitsPerPixel(PixelKind kind); // 0 for None

enum class PictureError {
    None,
    NotFound,    // no such file or directory
    Unreadable,  // exists but cannot be opened or read, or is not a regular file
    Unsupported, // not a picture format this decoder knows
    Corrupt,     // a known format whose data is broken, or a zero size
    TooLarge,    // the declared size is beyond the limits
    OutOfMemory, // a decoder ran out of memory
};

struct PaletteColor {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// No defaults: every caller states its own (CImage has the program's).
struct PictureLimits {
    int maxSide;         // on either side, in pixels
    long long maxPixels; // width x height
};

struct Picture {
    int width = 0;
    int height = 0;
    PixelKind kind = PixelKind::None;
    std::vector<PaletteColor> palette; // indexed kinds: at most 2^bpp entries; empty otherwise
    std::size_t stride = 0;            // bytes a row: width x bpp bits padded to 4 bytes
    std::vector<std::uint8_t>
        rows; // height x stride bytes, top row first; whole bytes past a row's pixels are 0
    PictureError error = PictureError::None;
    std::string failure; // why decoding failed; empty on success

    explicit operator bool() const { return kind != PixelKind::None; }
};

Picture DecodePictureFile(const char* utf8Path, const PictureLimits& limits);
Picture DecodePictureMemory(const void* data, std::size_t size, const PictureLimits& limits);

} // namespace backend

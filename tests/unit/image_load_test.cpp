// CImage::Load on real files: the depth each format arrives in, its colours and row order, the PNG
// conformance corpus against libpng's own decode, and clean failure on every kind of bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "atl/Image.h"
#include "backend/Picture.h"
#include "image_load_support.h"

namespace {

namespace fs = std::filesystem;
using namespace image_test;

// Counterpart of Put32 with the high byte first, the order PNG uses for chunk lengths, sizes and
// checksums: 13 goes out as 00 00 00 0D.
void PutBE32(Bytes& b, std::uint32_t v) {
    b.insert(b.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

// ---- The test picture: 5 x 3 (an odd width pads every row; distinct rows show the order).
constexpr int kW = 5, kH = 3;

// Levels that survive 5-bit fields exactly, so that 16-bpp files compare exactly too.
constexpr int L[] = {0x00, 0x42, 0x84, 0xC6, 0xFF};
// All sixteen entries differ, and the 15 pixels of a 5 x 3 picture take entries 0 to 14 in turn,
// so with the full table a swapped row or column shows as a wrong colour. A level survives 16 bpp
// because PixelAt widens it back: 0x42 >> 3 is 8, and 8 << 3 | 8 >> 2 is 0x42 again.
const Rgba kColors[16] = {{L[4], L[0], L[0]}, {L[0], L[4], L[0]}, {L[0], L[0], L[4]}, {L[4], L[4], L[0]},
                          {L[0], L[4], L[4]}, {L[4], L[0], L[4]}, {L[1], L[2], L[3]}, {L[3], L[2], L[1]},
                          {L[2], L[1], L[3]}, {L[0], L[0], L[0]}, {L[4], L[4], L[4]}, {L[1], L[1], L[1]},
                          {L[2], L[3], L[4]}, {L[3], L[0], L[2]}, {L[0], L[3], L[1]}, {L[2], L[2], L[2]}};

// Numbers the pixels row by row from the top left and wraps at the palette size: (3, 2) is pixel
// 13, which is index 13 of 16 colours, 1 of 4 and 1 of 2.
int IndexAt(int x, int y, int colours) {
    return (x + kW * y) % colours;
}
// The colour that a file written with `colours` entries shows at (x, y). The writers and the
// expectations in kFormats both go through IndexAt, so the two must be changed together.
Rgba ColorAt(int x, int y, int colours = 16) {
    return kColors[IndexAt(x, y, colours)];
}

// ---- BMP, written field by field.
struct BmpSpec {
    // The defaults make a plain 24-bit bottom-up file; a case names only the fields in which it
    // differs.
    int bitCount = 24;
    int colours = 0; // palette entries for <= 8 bits
    std::uint32_t compression = 0;
    // With v4Header up to four masks go into fixed header fields, absent ones as 0; without it
    // they follow the 40-byte header, as many as are given, and push the palette and pixels back.
    std::vector<std::uint32_t> masks = {}; // red, green, blue[, alpha]
    bool v4Header = false;                 // 108-byte header carrying the masks
    bool topDown = false;
    // These may be zero, negative or huge. Bmp then writes the declared size with no rows behind
    // it.
    int width = kW, height = kH; // declared; pixel data is written only for small pictures
};

// Builds the file in its order on disk: 14-byte file header, info header, masks, palette, rows.
// Offsets are worked out first, since the file header already holds the total size and the start
// of the pixels.
Bytes Bmp(const BmpSpec& s) {
    // Multiplied in 64 bits, because 60000 x 60000 is 3,600,000,000 and does not fit an int. The
    // sign tests are needed as well: a negative product is also below 64.
    const bool writeRows = std::int64_t{s.width} * s.height <= 64 && s.width > 0 && s.height > 0;
    const std::uint32_t headerSize = s.v4Header ? 108 : 40;
    const std::size_t masksAfter = s.v4Header ? 0 : s.masks.size() * 4;
    // Rows are padded to whole 32-bit words. Five pixels at 24 bits are 120 bits, (120 + 31) / 32
    // is 4 words, so 16 bytes; at 1 bit they still take 4 bytes.
    const std::uint32_t stride = writeRows ? (std::uint32_t(s.width) * s.bitCount + 31) / 32 * 4 : 0;
    // For the 8-bit case this is 14 + 40 + 4 * 256 = 1078; for the 5-6-5 case, with three masks,
    // 14 + 40 + 12 = 66. It has to agree with what is really written before the rows.
    const std::uint32_t offBits = 14 + headerSize + std::uint32_t(masksAfter) + 4u * s.colours;
    Bytes b{'B', 'M'};
    Put32(b, offBits + stride * std::uint32_t(writeRows ? s.height : 0));
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, headerSize);
    Put32(b, std::uint32_t(s.width));
    // A negative height is how a BMP says that its rows run top first. The INT_MIN case passes its
    // height with topDown unset, so it is written as it stands and not negated here.
    Put32(b, std::uint32_t(s.topDown ? -s.height : s.height));
    Put16(b, 1);
    Put16(b, unsigned(s.bitCount));
    Put32(b, s.compression);
    Put32(b, 0);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, std::uint32_t(s.colours));
    Put32(b, 0);
    if (s.v4Header) {
        for (int i = 0; i < 4; ++i)
            Put32(b, i < int(s.masks.size()) ? s.masks[i] : 0);
        Put32(b, 0x73524742); // 'sRGB'
        // Zero-fills the rest of the 108-byte header, so the file reaches byte 122, the value of
        // offBits when there is no palette.
        b.resize(14 + headerSize, 0);
    } else {
        for (std::uint32_t m : s.masks)
            Put32(b, m);
    }
    // Entries are stored blue, green, red, 0. Beyond 16 they repeat, so in a 256-entry palette
    // entries 14, 30 and 110 are one colour, which the 8-bit rows below rely on.
    for (int i = 0; i < s.colours; ++i) {
        const Rgba& c = kColors[i % 16];
        b.insert(b.end(), {std::uint8_t(c.b), std::uint8_t(c.g), std::uint8_t(c.r), 0});
    }
    // An oversized or empty picture ends after its headers and palette, which keeps the file small
    // and leaves the loader only the declared size to judge by.
    if (!writeRows)
        return b;
    for (int row = 0; row < s.height; ++row) {
        // Turns a position in the file into a picture row: bottom-up, the first row written of
        // three is y = 2; top-down, it is y = 0.
        const int y = s.topDown ? row : s.height - 1 - row;
        Bytes line(stride, 0);
        for (int x = 0; x < s.width; ++x) {
            const Rgba c = ColorAt(x, y);
            switch (s.bitCount) {
            case 1:
            case 4:
                // The leftmost pixel sits in the highest bits. At 1 bit, x = 3 shifts by 8 - 1 - 3
                // = 4 in byte 0; at 4 bits, x = 1 shifts by 8 - 4 - 4 = 0 and fills the low half
                // of byte 0.
                line[x * s.bitCount / 8] |=
                    std::uint8_t(IndexAt(x, y, s.colours) << (8 - s.bitCount - x * s.bitCount % 8));
                break;
            case 8:
                // Spreads the pixels over higher entries without changing their colours: (4, 2) is
                // written as 14 + 16 * 6 = 110 and still shows colour 14. The palette therefore
                // needs more than 16 entries, and the 8-bit cases ask for 256.
                line[x] = std::uint8_t(IndexAt(x, y, 16) + 16 * ((x + y) % 16)); // entries repeat every 16
                break;
            case 16: {
                // The green mask alone decides between 5-6-5 and 5-5-5. PixelAt reads 5-5-5, so
                // the 5-6-5 file matches only if the loader rearranges the bits: green 0x42 is
                // stored as 16 of 63 and has to arrive as 8 of 31.
                const bool g6 = !s.masks.empty() && s.masks[1] == 0x07E0;
                const unsigned v = g6 ? (c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3
                                      : (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3;
                line[2 * x] = std::uint8_t(v);
                line[2 * x + 1] = std::uint8_t(v >> 8);
                break;
            }
            default:
                line[x * s.bitCount / 8] = std::uint8_t(c.b);
                line[x * s.bitCount / 8 + 1] = std::uint8_t(c.g);
                line[x * s.bitCount / 8 + 2] = std::uint8_t(c.r);
                // The largest value in a 5 x 3 picture is 40 * 4 + 2 = 162, so nothing wraps, and
                // each pixel has its own value. Alpha40 repeats the formula. Without an alpha mask
                // the loader must answer 255 instead.
                if (s.bitCount == 32)
                    line[x * 4 + 3] = std::uint8_t(40 * x + y); // alpha, or junk for BI_RGB
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

// ---- GIF: codes stay 1 bit wider than the pixels because a clear code comes before the code table
// could grow, so no compression is needed to make a valid stream.
// `codes`, when given, replace the picture's own (all of them, clear and end included).
Bytes Gif(int colourBits, int transparentIndex = -1, int width = kW, int height = kH,
          const std::vector<unsigned>& codes = {}) {
    const int colours = 1 << colourBits;
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, unsigned(width));
    Put16(b, unsigned(height));
    // The high bit announces a global colour table and the low three bits hold its size as
    // colourBits - 1: two bits give 0x81, a table of four entries.
    b.insert(b.end(), {std::uint8_t(0x80 | (colourBits - 1)), 0, 0});
    for (int i = 0; i < colours; ++i)
        b.insert(b.end(), {std::uint8_t(kColors[i % 16].r), std::uint8_t(kColors[i % 16].g),
                           std::uint8_t(kColors[i % 16].b)});
    // A graphic control extension whose flag 1 marks transparentIndex as transparent. It has to
    // come before the image descriptor that it applies to.
    if (transparentIndex >= 0)
        b.insert(b.end(), {0x21, 0xF9, 4, 1, 0, 0, std::uint8_t(transparentIndex), 0});
    b.push_back(0x2C);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, unsigned(width));
    Put16(b, unsigned(height));
    b.push_back(0);
    // GIF allows no code size below 2, so a 1-bit picture is coded like a 2-bit one, with 3-bit
    // codes, clear = 4 and end = 5.
    const int minCode = colourBits < 2 ? 2 : colourBits, codeBits = minCode + 1;
    const unsigned clear = 1u << minCode;
    // How many pixels may follow a clear code before the reader would widen its codes. With 3-bit
    // codes the first free entry is 6; two pixels add one entry, so the next free one is 7 and
    // still fits. A third would bring it to 8 and the reader would expect 4 bits.
    const int run = int(clear) - 2;
    b.push_back(std::uint8_t(minCode));
    Bytes data;
    std::uint32_t acc = 0;
    int bits = 0;
    // Packs codes from the lowest bit up and hands over whole bytes. Gif(2) starts with codes 4,
    // 0, 1 of 3 bits: 4 | 0 << 3 | 1 << 6 is 0x44, which goes out as one byte and leaves 1 bit
    // waiting.
    auto emit = [&](unsigned code) {
        acc |= code << bits;
        for (bits += codeBits; bits >= 8; bits -= 8, acc >>= 8)
            data.push_back(std::uint8_t(acc));
    };
    // Large pictures get no pixels, only the end code. The product is taken in 64 bits because
    // 65535 x 65535 overflows an int.
    const bool pixels = codes.empty() && std::int64_t{width} * height <= 64;
    for (int i = 0; pixels && i < width * height; ++i) {
        // True for pixel 0 too, so the stream opens with a clear code.
        if (i % run == 0)
            emit(clear);
        emit(unsigned(IndexAt(i % width, i / width, colours)));
    }
    for (unsigned code : codes)
        emit(code);
    // clear + 1 is the end code. Codes passed in by the caller carry their own.
    if (codes.empty())
        emit(clear + 1);
    // Flushes the last incomplete byte, its unused high bits zero.
    if (bits > 0)
        data.push_back(std::uint8_t(acc));
    // A sub-block's length is a single byte, so the data is cut into pieces of at most 255, each
    // behind its length. The zero written after the loop is the empty sub-block that ends the
    // data, and 0x3B ends the file.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        b.push_back(std::uint8_t(n));
        b.insert(b.end(), data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + n));
    }
    b.insert(b.end(), {0, 0x3B});
    return b;
}

// A GIF whose control extension has only an empty sub-block, before the 5 x 3 picture. A reader that
// takes the byte after that empty sub-block as another length skips into the picture and lands on a
// second, 7 x 2 image behind it, whose size was never looked at.
Bytes GifWithHiddenImage() {
    // Both have the same four-colour table, so the hidden image can be appended without its own
    // header and table. Its different size, 7 x 2, gives away a reader that reached it.
    const Bytes shown = Gif(2), hidden = Gif(2, -1, 7, 2);
    // 6 bytes of signature, 7 of screen and 4 * 3 of colours make 25. The 12 after that run up to
    // and including the length byte, so the codes start at 37.
    const std::size_t head = 25,
                      dataStart =
                          head + 12; // signature, screen, 4 colours; ',', descriptor, code size, length
    Bytes b(shown.begin(), shown.begin() + head);
    b.insert(b.end(), {0x21, 0xF9, 0});
    // Stops one byte short of the codes to leave out the old length, which is replaced below by a
    // longer one.
    Bytes image(shown.begin() + head, shown.begin() + dataStart - 1);
    const std::size_t codes = shown[dataStart - 1];
    // Taken as a length, ',' is 44. After it stand 9 bytes of descriptor, the code size and the
    // length, 11 in all, so 44 - 11 = 33 bytes of data make the skip end on the block's
    // terminating 0, with the hidden ',' next.
    image.push_back(0x2C - 11); // the data runs so that its end is where ',' read as a length ends
    image.insert(image.end(), shown.begin() + dataStart, shown.begin() + dataStart + codes);
    // The 15 pixels need 8 clear codes and one end code, 24 codes of 3 bits or 9 bytes, so 24 zero
    // bytes fill up the 33.
    image.resize(image.size() + (0x2C - 11 - codes), 0); // after the end code: ignored
    image.push_back(0);
    b.insert(b.end(), image.begin(), image.end());
    b.insert(b.end(), hidden.begin() + head, hidden.end());
    return b;
}

// ---- JPEG through libjpeg: 16 x 16 in four solid 8 x 8 quadrants, so that blocks hold no edges.
const Rgba kQuadrants[4] = {{200, 30, 40}, {20, 180, 60}, {40, 60, 210}, {230, 220, 30}};
// Takes coordinates from 0 to 15 only; taller pictures must reduce y modulo 16 first, as Jpeg
// does.
Rgba QuadrantAt(int x, int y) {
    return kQuadrants[(y / 8) * 2 + x / 8];
}
// JPEG's grey weights in thousandths, with 500 added to round to nearest: (200, 30, 40) gives
// 82470 / 1000 = 82.
int Luma(const Rgba& c) {
    return (c.r * 299 + c.g * 587 + c.b * 114 + 500) / 1000;
}

// Encodes the quadrants in memory and returns the file. Heights above 16 repeat the pattern
// downwards. The standard error manager ends the process on an encoder error, so no failure comes
// back to the caller.
Bytes Jpeg(J_COLOR_SPACE space, int height = 16, bool progressive = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it as the file grows, so `mem` and `size` are
    // good only after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 16;
    c.image_height = JDIMENSION(height);
    c.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    c.in_color_space = space;
    // Derives its settings from in_color_space, so that is set first, and it would overwrite
    // quality, progression and sampling if it came after them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    // Full resolution for all components. With chroma halved, one 8 x 8 chroma block would span
    // all four quadrants and their colours would bleed beyond the tolerance of 3.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(16 * std::size_t(c.input_components));
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline) % 16;
        for (int x = 0; x < 16; ++x) {
            const Rgba q = QuadrantAt(x, y);
            JSAMPLE* p = &row[std::size_t(x * c.input_components)];
            if (space == JCS_GRAYSCALE) {
                p[0] = JSAMPLE(Luma(q));
            } else if (space == JCS_CMYK) { // Adobe's inverted inks with no black: light = ink value
                // The fourth sample, 255, means no black in the inverted form, so the decoded
                // colour should be the quadrant's own red, green and blue.
                p[0] = JSAMPLE(q.r), p[1] = JSAMPLE(q.g), p[2] = JSAMPLE(q.b), p[3] = 255;
            } else {
                p[0] = JSAMPLE(q.r), p[1] = JSAMPLE(q.g), p[2] = JSAMPLE(q.b);
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // Copied out before the buffer is freed; the compressor is destroyed first because it still
    // refers to it.
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// Rewrites the frame size in a JPEG's SOF0 marker.
Bytes WithJpegSize(Bytes b, unsigned width, unsigned height) {
    // Begins after the two-byte start marker, and the bound keeps i + 8 inside the file. Only
    // baseline files have 0xC0 here, so a progressive one ends in the failure below.
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            // After the marker come two bytes of length and one of precision, then the height
            // before the width, high byte first: 60000 is written as EA 60. The coded data still
            // describes the 16-pixel-wide original.
            b[i + 5] = std::uint8_t(height >> 8), b[i + 6] = std::uint8_t(height);
            b[i + 7] = std::uint8_t(width >> 8), b[i + 8] = std::uint8_t(width);
            return b;
        }
    ADD_FAILURE() << "no SOF0 marker";
    return b;
}

// ---- PNG headers by hand, for sizes no encoder would write.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    // The bitwise CRC-32 that PNG prescribes. 0u - (crc & 1) is all ones when the low bit is set
    // and zero otherwise, so the polynomial is mixed in without a branch. The bytes of \"IEND\"
    // alone give 0xAE426082.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Writes length, type, data and checksum. `type` must have at least four characters, of which
// exactly four are copied.
void PutChunk(Bytes& b, const char* type, const Bytes& data) {
    PutBE32(b, std::uint32_t(data.size()));
    // An index and not a pointer, since the inserts may move the buffer. It lies past the length
    // because the length counts the data alone, while the checksum covers type and data.
    const std::size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    PutBE32(b, Crc32(b.data() + start, b.size() - start));
}

// An 8-bit RGB header, then an empty image data chunk: enough to reach the point where the size is known.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBE32(ihdr, width);
    PutBE32(ihdr, height);
    // Depth 8, colour type 2 (RGB), then zeros for compression, filter and interlace, which brings
    // the header to its 13 bytes.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PutChunk(b, "IHDR", ihdr);
    PutChunk(b, "IDAT", {});
    PutChunk(b, "IEND", {});
    return b;
}

// A CImage that already holds a picture, so that a failed Load must also empty it.
void PreloadSomething(CImage& image) {
    // A failed ASSERT leaves only this helper; the calling test records the failure and carries
    // on.
    ASSERT_TRUE(image.Create(3, 2, 24));
}

// ================================================================================================

struct FormatCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    Bytes (*make)();
    int bpp, width, height;
    // Coordinates count from the top row, whatever the file's own row order.
    Rgba (*expected)(int x, int y);
    // 0 asks for exact equality.
    int tolerance;   // JPEG is lossy
    // When false, a 32-bpp picture must still read 255 in the fourth byte, as for the CMYK JPEG
    // and the 32-bit BMP without an alpha mask.
    bool keepsAlpha; // the fourth byte of a 32-bpp pixel is the file's alpha
};

// Leaves `a` at its default of 255, so comparing two results looks at colour alone.
Rgba Opaque(const Rgba& c) {
    return {c.r, c.g, c.b};
}

// Has to stay in step with the fourth byte that Bmp writes: (4, 2) carries 162.
Rgba Alpha40(int x, int y) {
    return {ColorAt(x, y).r, ColorAt(x, y).g, ColorAt(x, y).b, 40 * x + y};
}

// Each row pairs a generated file with the depth and colours it must arrive in. GIFs are expected
// at 8 bpp even with two colours, and the transparent one keeps its palette colours. The top-down
// BMP expects the same picture as the bottom-up one.
const FormatCase kFormats[] = {
    {"jpeg-colour", [] { return Jpeg(JCS_RGB); }, 24, 16, 16, QuadrantAt, 3, false},
    {"jpeg-grey", [] { return Jpeg(JCS_GRAYSCALE); }, 8, 16, 16,
     [](int x, int y) {
         // An 8-bpp result is read through its colour table, so this also checks that the table is
         // a grey ramp.
         const int l = Luma(QuadrantAt(x, y));
         return Rgba{l, l, l};
     },
     2, false},
    {"jpeg-cmyk", [] { return Jpeg(JCS_CMYK); }, 32, 16, 16, QuadrantAt, 3, false},
    {"gif-2-bit", [] { return Gif(2); }, 8, kW, kH, [](int x, int y) { return ColorAt(x, y, 4); }, 0, false},
    {"gif-1-bit-transparent", [] { return Gif(1, 1); }, 8, kW, kH,
     [](int x, int y) { return ColorAt(x, y, 2); }, 0, false},
    {"gif-8-bit", [] { return Gif(8); }, 8, kW, kH, [](int x, int y) { return ColorAt(x, y); }, 0, false},
    {"gif-behind-an-empty-control-block", GifWithHiddenImage, 8, kW, kH,
     [](int x, int y) { return ColorAt(x, y, 4); }, 0, false},
    {"bmp-1", [] { return Bmp({.bitCount = 1, .colours = 2}); }, 1, kW, kH,
     [](int x, int y) { return ColorAt(x, y, 2); }, 0, false},
    {"bmp-4", [] { return Bmp({.bitCount = 4, .colours = 16}); }, 4, kW, kH,
     [](int x, int y) { return ColorAt(x, y); }, 0, false},
    {"bmp-8", [] { return Bmp({.bitCount = 8, .colours = 256}); }, 8, kW, kH,
     [](int x, int y) { return ColorAt(x, y); }, 0, false},
    {"bmp-8-top-down", [] { return Bmp({.bitCount = 8, .colours = 256, .topDown = true}); }, 8, kW, kH,
     [](int x, int y) { return ColorAt(x, y); }, 0, false},
    {"bmp-16-555", [] { return Bmp({.bitCount = 16}); }, 16, kW, kH,
     [](int x, int y) { return ColorAt(x, y); }, 0, false},
    {"bmp-16-565",
     [] {
         return Bmp({.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF800, 0x07E0, 0x001F}});
     },
     16, kW, kH, [](int x, int y) { return ColorAt(x, y); }, 0, false},
    {"bmp-24", [] { return Bmp({.bitCount = 24}); }, 24, kW, kH, [](int x, int y) { return ColorAt(x, y); },
     0, false},
    {"bmp-32", [] { return Bmp({.bitCount = 32}); }, 32, kW, kH, [](int x, int y) { return ColorAt(x, y); },
     0, false},
    {"bmp-32-alpha",
     [] {
         return Bmp({.bitCount = 32,
                     .compression = BI_BITFIELDS,
                     .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                     .v4Header = true});
     },
     32, kW, kH, Alpha40, 0, true},
};

// Writes each file, loads it and compares all pixels. Size and depth are checked with ASSERT
// first, because PixelAt does no bounds checks and would read outside the image if they were
// wrong.
TEST(ImageLoad, EachFormatArrivesBottomUpAtItsDepthWithItsColours) {
    TempDir dir;
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(std::string(c.name) + ".pic", c.make());
        CImage image;
        ASSERT_EQ(image.Load(Widen(path).c_str()), S_OK) << CImage::GetLastLoadError();
        // Success must leave the error text empty, so a message can be taken as the result of the
        // latest load.
        EXPECT_STREQ(CImage::GetLastLoadError(), "");
        ASSERT_EQ(image.GetBPP(), c.bpp);
        ASSERT_EQ(image.GetWidth(), c.width);
        ASSERT_EQ(image.GetHeight(), c.height);
        // The negative sign means that row 0 is last in memory. Five pixels at 24 bpp give -16, at
        // 1 bpp -4.
        EXPECT_EQ(image.GetPitch(), -((c.width * c.bpp + 31) / 32 * 4)); // bottom-up
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const Rgba got = PixelAt(image, x, y), want = c.expected(x, y);
                if (c.tolerance == 0) {
                    ASSERT_EQ(Opaque(got), Opaque(want)) << "at " << x << ", " << y;
                } else {
                    ASSERT_NEAR(got.r, want.r, c.tolerance) << "at " << x << ", " << y;
                    ASSERT_NEAR(got.g, want.g, c.tolerance) << "at " << x << ", " << y;
                    ASSERT_NEAR(got.b, want.b, c.tolerance) << "at " << x << ", " << y;
                }
                // Alpha is compared apart from the colours, which went through Opaque above, and
                // without a tolerance.
                if (c.bpp == 32) {
                    ASSERT_EQ(got.a, c.keepsAlpha ? want.a : 255) << "at " << x << ", " << y;
                }
            }
    }
}

// The fuzzer decodes from memory; files and memory must take the same paths, cut or whole.
TEST(ImageLoad, MemoryAndFileDecodeAlike) {
    TempDir dir;
    const backend::PictureLimits limits{CImage::kMaxSide, CImage::kMaxPixels};
    for (const FormatCase& c : kFormats) {
        const Bytes whole = c.make();
        // Two cuts fall early, among the headers, and one halfway; the last keeps the whole file.
        for (const std::size_t cut : {std::size_t{14}, std::size_t{30}, whole.size() / 2, whole.size()}) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            // The cut is capped because Truncated resizes, and a larger size would pad the file
            // with zeros instead of leaving it whole.
            const Bytes bytes = Truncated(whole, std::min(cut, whole.size()));
            const backend::Picture fromFile =
                backend::DecodePictureFile(dir.Write("same.pic", bytes).c_str(), limits);
            const backend::Picture fromMemory =
                backend::DecodePictureMemory(bytes.data(), bytes.size(), limits);
            // Failed decodes are compared too: both ways must agree on the kind, the error and any
            // rows, not merely on success.
            EXPECT_EQ(fromFile.kind, fromMemory.kind);
            EXPECT_EQ(fromFile.error, fromMemory.error);
            EXPECT_EQ(fromFile.rows, fromMemory.rows);
        }
    }
}

TEST(ImageLoad, TruncatedJpegBodyLoadsWithGreyRows) {
    TempDir dir;
    const Bytes full = Jpeg(JCS_RGB, 64);
    // The cut is placed from the scan marker on, so the headers and tables stay whole and only
    // picture data is missing.
    std::size_t scan = 0; // the entropy-coded data starts after the SOS marker: cut it in half
    while (scan + 1 < full.size() && !(full[scan] == 0xFF && full[scan + 1] == 0xDA))
        ++scan;
    const std::string path = dir.Write("half.jpg", Truncated(full, scan + (full.size() - scan) / 2));
    CImage image;
    ASSERT_EQ(image.Load(Widen(path).c_str()), S_OK) << CImage::GetLastLoadError();
    ASSERT_EQ(image.GetBPP(), 24);
    ASSERT_EQ(image.GetHeight(), 64);
    const Rgba top = PixelAt(image, 2, 2), bottom = PixelAt(image, 2, 63);
    EXPECT_NEAR(top.r, QuadrantAt(2, 2).r, 3);
    // Row 63 would be (40, 60, 210) in a whole file, so neutral grey shows that it was filled in
    // and not decoded.
    EXPECT_EQ(bottom, (Rgba{0x80, 0x80, 0x80}));
}

// A progressive JPEG of `scans` scans: libjpeg's own progression with its last scan repeated, which
// decoders take with a warning. 0xFF 0xDA is always a marker: in coded data 0xFF is followed by 0.
Bytes JpegOfScans(int scans) {
    // The grey progression has 6 scans, so asking for 6 returns the file unchanged; a smaller
    // count removes nothing.
    Bytes b = Jpeg(JCS_GRAYSCALE, 16, true);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA)
            starts.push_back(i);
    // The repeated piece includes its own scan marker but not the closing two-byte end marker, so
    // copies can be inserted one after another before that marker.
    const Bytes last(b.begin() + std::ptrdiff_t(starts.back()), b.end() - 2); // up to the end marker
    for (int n = int(starts.size()); n < scans; ++n)
        b.insert(b.end() - 2, last.begin(), last.end());
    return b;
}

// Each scan is a pass over the whole picture, however few bytes it holds.
TEST(ImageLoad, ProgressiveJpegOfMoreScansThanEncodersWriteIsRefused) {
    TempDir dir;
    const struct {
        // 100 and 101 stand on either side of the accepted limit; 20000 is far beyond it.
        int scans;
        HRESULT expected;
    } cases[] = {{6, S_OK}, {100, S_OK}, {101, E_FAIL}, {20000, E_FAIL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scans) + " scans");
        const Bytes file = JpegOfScans(c.scans);
        CImage image;
        EXPECT_EQ(image.Load(Widen(dir.Write("scans.jpg", file)).c_str()), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(image.GetBPP(), 8);
            EXPECT_NEAR(PixelAt(image, 12, 3).g, Luma(QuadrantAt(12, 3)), 3);
            continue;
        }
        // E_FAIL alone would fit any damaged file, so the file is decoded again directly to see
        // that the scan count was the reason.
        const backend::Picture p =
            backend::DecodePictureMemory(file.data(), file.size(), {CImage::kMaxSide, CImage::kMaxPixels});
        EXPECT_EQ(p.error, backend::PictureError::Corrupt);
        EXPECT_NE(p.failure.find("scans"), std::string::npos) << p.failure;
    }
}

TEST(ImageLoad, NameIsUsedAsGivenFromTheCurrentDirectoryInUtf8) {
    TempDir dir;
    dir.Write("plain.bmp", Bmp({.bitCount = 24}));
    // The bytes C3 A4 and E6 B0 B4 are the UTF-8 forms of U+00E4 and U+6C34 in the wide name
    // below. Widen turns each byte into a character of its own, so the wide name is spelled out
    // instead.
    dir.Write("Qualle-\xC3\xA4-\xE6\xB0\xB4.bmp", Bmp({.bitCount = 8, .colours = 256}));
    CImage image;
    {
        // The braces end `here` before `elsewhere` is made, so the two do not overlap. The files
        // differ in depth, 24 and 8, which shows that the second load replaced the first picture.
        testing_support::InDirectory here(dir.Path());
        EXPECT_EQ(image.Load(L"plain.bmp"), S_OK);
        EXPECT_EQ(image.GetBPP(), 24);
        EXPECT_EQ(image.Load(L"Qualle-\u00E4-\u6C34.bmp"), S_OK) << CImage::GetLastLoadError();
        EXPECT_EQ(image.GetBPP(), 8);
    }
    testing_support::InDirectory elsewhere(fs::temp_directory_path());
    EXPECT_EQ(image.Load(L"plain.bmp"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)); // no directory is joined
}

struct BadCase {
    const char* name;
    // Prepares the input in the folder and returns its path. Returning a path instead of bytes
    // leaves room for inputs that are no ordinary file: a missing name, a directory, a fifo.
    std::string (*make)(const TempDir&); // the path to load
    HRESULT expected;
};

constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
constexpr HRESULT kDenied = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
constexpr int kOverSide = CImage::kMaxSide + 1;
// The division rounds down, so one row more passes the limit: with limits of 10 a side and 35
// pixels it would be 35 / 10 + 1 = 4 rows, and 40 pixels. The width itself stays within the side
// limit, so the area is what gets tested.
constexpr int kOverPixels = int(CImage::kMaxPixels / CImage::kMaxSide) + 1; // with kMaxSide columns

// Three groups of answers: a path that cannot be opened gives its Win32 error, a damaged or
// zero-sized picture gives E_FAIL, and a declared size over a limit gives E_OUTOFMEMORY. The
// INT_MIN height belongs to the last group; it has no positive int counterpart, so a plain
// negation would overflow.
const BadCase kBadInputs[] = {
    {"missing file", [](const TempDir& d) { return (d.Path() / "absent.jpg").string(); }, kNotFound},
    {"missing directory", [](const TempDir& d) { return (d.Path() / "absent" / "x.jpg").string(); },
     kNotFound},
    {"empty name", [](const TempDir&) { return std::string(); }, kNotFound},
    {"directory", [](const TempDir& d) { return d.Path().string(); }, kDenied},
    {"fifo", // opening one for reading would wait for a writer
     [](const TempDir& d) {
         const std::string p = (d.Path() / "fifo.jpg").string();
         ::mkfifo(p.c_str(), 0600);
         return p;
     },
     kDenied},
    {"empty file", [](const TempDir& d) { return d.Write("empty.jpg", {}); }, E_FAIL},
    {"text named .jpg",
     [](const TempDir& d) {
         return d.Write("text.jpg", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
     },
     E_FAIL},
    {"jpeg header cut", [](const TempDir& d) { return d.Write("cut.jpg", Truncated(Jpeg(JCS_RGB), 40)); },
     E_FAIL},
    {"png header cut", [](const TempDir& d) { return d.Write("cut.png", Truncated(PngHeader(5, 3), 20)); },
     E_FAIL},
    {"png without image data", [](const TempDir& d) { return d.Write("bare.png", PngHeader(5, 3)); }, E_FAIL},
    {"gif header cut", [](const TempDir& d) { return d.Write("cut.gif", Truncated(Gif(2), 20)); }, E_FAIL},
    {"gif codes that loop the table", // 12 names an entry before it exists; 11 and 12 then point at each
                                      // other
     [](const TempDir& d) {
         // Three colour bits make clear 8, end 9 and the first free entry 10. After 8 and 0 a
         // reader can accept nothing above 10 as a table code, so 12 must be refused there and not
         // stored.
         return d.Write("loop.gif", Gif(3, -1, kW, kH, {8, 0, 12, 11, 12, 12, 12, 9}));
     },
     E_FAIL},
    {"bmp header cut", [](const TempDir& d) { return d.Write("cut.bmp", Truncated(Bmp({}), 30)); }, E_FAIL},
    {"bmp pixels cut", [](const TempDir& d) { return d.Write("cut2.bmp", Truncated(Bmp({}), 60)); }, E_FAIL},
    {"emf", // a metafile: its header record, with the signature at byte 40
     [](const TempDir& d) {
         Bytes b{1, 0, 0, 0, 108, 0, 0, 0};
         b.resize(40, 0);
         b.insert(b.end(), {' ', 'E', 'M', 'F', 0, 0, 1, 0});
         b.resize(108, 0);
         return d.Write("picture.emf", b);
     },
     E_FAIL},
    {"wmf", // a placeable metafile, then the start of its header
     [](const TempDir& d) {
         return d.Write("picture.wmf", Bytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0x40, 0, 0x40, 0,
                                             0x60, 0,    0,    0,    0, 0, 0, 0, 1, 0, 9,    0, 0,    3});
     },
     E_FAIL},
    {"jpeg 0 high", [](const TempDir& d) { return d.Write("zero.jpg", WithJpegSize(Jpeg(JCS_RGB), 16, 0)); },
     E_FAIL},
    {"png 0 x 0", [](const TempDir& d) { return d.Write("zero.png", PngHeader(0, 0)); }, E_FAIL},
    {"gif 0 x 0", [](const TempDir& d) { return d.Write("zero.gif", Gif(2, -1, 0, 0)); }, E_FAIL},
    {"bmp 0 x 0", [](const TempDir& d) { return d.Write("zero.bmp", Bmp({.width = 0, .height = 0})); },
     E_FAIL},
    {"bmp negative width", [](const TempDir& d) { return d.Write("neg.bmp", Bmp({.width = -5})); }, E_FAIL},
    {"jpeg 60000 x 60000",
     [](const TempDir& d) { return d.Write("huge.jpg", WithJpegSize(Jpeg(JCS_RGB), 60000, 60000)); },
     E_OUTOFMEMORY},
    {"png 60000 x 60000", [](const TempDir& d) { return d.Write("huge.png", PngHeader(60000, 60000)); },
     E_OUTOFMEMORY},
    {"gif 65535 x 65535", [](const TempDir& d) { return d.Write("huge.gif", Gif(2, -1, 65535, 65535)); },
     E_OUTOFMEMORY},
    {"bmp 60000 x 60000",
     [](const TempDir& d) { return d.Write("huge.bmp", Bmp({.width = 60000, .height = 60000})); },
     E_OUTOFMEMORY},
    {"bmp height INT_MIN",
     [](const TempDir& d) { return d.Write("min.bmp", Bmp({.width = 1, .height = INT_MIN})); },
     E_OUTOFMEMORY},
    {"bmp one side over the limit",
     [](const TempDir& d) { return d.Write("side.bmp", Bmp({.width = kOverSide, .height = 1})); },
     E_OUTOFMEMORY},
    {"bmp pixel count over the limit",
     [](const TempDir& d) {
         return d.Write("area.bmp", Bmp({.width = CImage::kMaxSide, .height = kOverPixels}));
     },
     E_OUTOFMEMORY},
    {"jpeg pixel count over the limit",
     [](const TempDir& d) {
         return d.Write("area.jpg", WithJpegSize(Jpeg(JCS_RGB), CImage::kMaxSide, kOverPixels));
     },
     E_OUTOFMEMORY},
};

// Each image holds a picture beforehand, so an empty one afterwards proves that Load cleared it.
// The path is made before the load because making it also writes the file.
TEST(ImageLoad, BadInputFailsAndLeavesTheImageEmpty) {
    TempDir dir;
    for (const BadCase& c : kBadInputs) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(dir);
        CImage image;
        PreloadSomething(image);
        EXPECT_EQ(image.Load(Widen(path).c_str()), c.expected);
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_STRNE(CImage::GetLastLoadError(), "");
        if (c.expected == E_OUTOFMEMORY) { // refused on the declared size, not by a decoder running out
            EXPECT_NE(std::string(CImage::GetLastLoadError()).find("too large"), std::string::npos)
                << CImage::GetLastLoadError();
        }
    }
}

TEST(ImageLoad, BadNamesAndUnreadableFilesFail) {
    CImage image;
    PreloadSomething(image);
    // A null name must also drop the picture held so far, and not just return early.
    EXPECT_EQ(image.Load(nullptr), E_INVALIDARG);
    EXPECT_EQ(image.GetBits(), nullptr);
    // Such a name has no UTF-8 form, so it is refused as an argument and not reported as a missing
    // file.
    const wchar_t lone[] = {L'a', wchar_t(0xD800), L'.', L'b', 0}; // a surrogate is no character
    EXPECT_EQ(image.Load(lone), E_INVALIDARG);

    if (::geteuid() == 0)
        return; // permissions do not stop root
    TempDir dir;
    // The contents are a valid BMP, so the removed permissions are the only reason left for the
    // load to fail.
    const std::string path = dir.Write("locked.bmp", Bmp({}));
    ::chmod(path.c_str(), 0);
    EXPECT_EQ(image.Load(Widen(path).c_str()), kDenied);
    EXPECT_EQ(image.GetBits(), nullptr);
}

// ---- PngSuite ----------------------------------------------------------------------------------

const fs::path kSuite = fs::path(ONDAVEL_TEST_DATA_DIR) / "pngsuite";

std::vector<fs::path> PngsIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png")
            files.push_back(e.path());
    // Directory order is unspecified; sorting makes the files run in the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

// The depth from what the file name says: colour type at [4], bits at [6..7]; the transparent
// ones (tRNS) are the "tb", "tm" and "tp1" files.
int ExpectedDepth(const std::string& name) {
    // The name must have at least eight characters. \"basn3p04.png\" reads as type 3 with 4 bits
    // and gives depth 4; \"tbbn3p08.png\" has the same type but starts with \"tb\", so it gives
    // 32.
    const int type = name[4] - '0', bits = std::stoi(name.substr(6, 2));
    const bool trns = name.rfind("tb", 0) == 0 || name.rfind("tm", 0) == 0 || name.rfind("tp1", 0) == 0;
    // 16-bit samples, transparency, and grey with or without alpha (types 0, 4 and 6) are all
    // expected at 32 bpp; only opaque RGB and palette files remain below.
    if (bits == 16 || trns || type == 0 || type == 4 || type == 6)
        return 32;
    if (type == 2)
        return 24;
    // There is no 2-bpp step, so 2-bit palette files are expected at 4.
    return bits == 1 ? 1 : bits <= 4 ? 4 : 8;
}

// libpng's own decode of a file, expanded to 8-bit RGBA.
struct Reference {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgba At(int x, int y) const {
        // Four bytes a pixel without row padding. The index is formed in size_t, and (x, y) has to
        // lie inside the picture.
        const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Fills `ref` and returns true, or returns false if the file cannot be opened or libpng reports an
// error. The transformations are set between reading the header and png_read_update_info, which
// puts them into effect for the rows.
bool DecodeWithLibpng(const fs::path& path, Reference& ref) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Declared before setjmp so that an error jump does not cross its construction; its destructor
    // then runs on the ordinary return.
    std::vector<png_bytep> rows;
    // An error in the libpng calls below jumps back here with a nonzero value. Both exits release
    // the reader and close the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // Turns palette entries into RGB, widens small grey samples to 8 bits and makes tRNS
    // transparency a real alpha channel.
    png_set_expand(png);
    // Scales to 8 bits with rounding: 0x00FF becomes 1, where dropping the low byte would give 0.
    // The loaded image has to match this exactly.
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where there is none yet, so all files end with four bytes a pixel,
    // as the buffer below assumes.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    ref.width = int(png_get_image_width(png, info));
    ref.height = int(png_get_image_height(png, info));
    ref.rgba.assign(std::size_t(ref.width) * ref.height * 4, 0);
    rows.resize(std::size_t(ref.height));
    // The row pointers point into ref.rgba, which must not be resized from here until
    // png_read_image is done.
    for (int y = 0; y < ref.height; ++y)
        rows[y] = &ref.rgba[std::size_t(y) * ref.width * 4];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

// Compares each picture pixel by pixel, without tolerance, against libpng's decode of the same
// file.
TEST(PngSuite, EveryValidFileLoadsWithItsDepthAndLibpngsColours) {
    std::vector<fs::path> files = PngsIn(kSuite / "primary");
    const std::vector<fs::path> deep = PngsIn(kSuite / "16bit");
    files.insert(files.end(), deep.begin(), deep.end());
    // Without a minimum count, an empty folder would pass because the loop had nothing to check.
    ASSERT_GE(files.size(), 100u) << "corpus not found under " << kSuite;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        Reference ref;
        ASSERT_TRUE(DecodeWithLibpng(file, ref));
        CImage image;
        ASSERT_EQ(image.Load(Widen(file.string()).c_str()), S_OK) << CImage::GetLastLoadError();
        ASSERT_EQ(image.GetBPP(), ExpectedDepth(name));
        ASSERT_EQ(image.GetWidth(), ref.width);
        ASSERT_EQ(image.GetHeight(), ref.height);
        ASSERT_LT(image.GetPitch(), 0);
        for (int y = 0; y < ref.height; ++y)
            for (int x = 0; x < ref.width; ++x) {
                Rgba want = ref.At(x, y), got = PixelAt(image, x, y);
                // The reference keeps alpha for all files, while PixelAt answers 255 below 32 bpp,
                // so the expectation is adjusted to match.
                if (image.GetBPP() != 32)
                    want.a = 255; // only a 32-bpp pixel has room for alpha
                ASSERT_EQ(got, want) << "at " << x << ", " << y;
            }
    }
}

TEST(PngSuite, EveryCorruptFileFailsCleanly) {
    const std::vector<fs::path> files = PngsIn(kSuite / "corrupt");
    ASSERT_GE(files.size(), 14u) << "corpus not found under " << kSuite;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        CImage image;
        PreloadSomething(image);
        // Damage must be reported as E_FAIL here, not as a size refusal or a missing file, and the
        // preloaded picture must be gone.
        EXPECT_EQ(image.Load(Widen(file.string()).c_str()), E_FAIL);
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_STRNE(CImage::GetLastLoadError(), "");
    }
}

} // namespace

// JPEG through libjpeg-turbo: the header is read and checked before the picture's buffers exist.
// A body that ends early still decodes: libjpeg fills the missing rows with grey, as other viewers do.
// A progressive file of more than kMaxScans scans is refused: each scan is a pass over the whole
// picture however few bytes it takes, so a small file of thousands of them would hold the decoder
// for minutes. Encoders write a handful (libjpeg's default progression: 10 for a colour picture).
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "PictureDecoders.h"

namespace backend::detail {
namespace {

constexpr int kMaxScans = 100;

struct JpegDecoder {
    jpeg_decompress_struct cinfo{};
    struct Errors {
        jpeg_error_mgr mgr;
        std::jmp_buf jump;
        char message[JMSG_LENGTH_MAX];
    } errors{};
    jpeg_progress_mgr progress{};
    std::vector<JSAMPLE> cmykRow;

    JpegDecoder() {
        cinfo.err = jpeg_std_error(&errors.mgr);
        errors.mgr.error_exit = [](j_common_ptr c) {
            auto* e = reinterpret_cast<Errors*>(c->err);
            (*c->err->format_message)(c, e->message);
            std::longjmp(e->jump, 1);
        };
        // Warnings (corrupt or missing data) are not failures, and nothing goes to stderr.
        errors.mgr.emit_message = [](j_common_ptr, int) {};
        // Called as the scans come in, and between rows.
        progress.progress_monitor = [](j_common_ptr c) {
            if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number <= kMaxScans)
                return;
            auto* e = reinterpret_cast<Errors*>(c->err);
            std::snprintf(e->message, sizeof e->message, "JPEG holds more than %d scans", kMaxScans);
            std::longjmp(e->jump, 1);
        };
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&cinfo); } // harmless if never created
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;
};

// Ink to light. Adobe's CMYK files (nearly all of them) store the inks inverted.
void CmykToBgrx(const JSAMPLE* cmyk, std::uint8_t* bgrx, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgrx += 4) {
        const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0];
        const unsigned m = inverted ? cmyk[1] : 255u - cmyk[1];
        const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2];
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        bgrx[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgrx[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgrx[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
        bgrx[3] = 255;
    }
}

// Everything libjpeg can jump out of. No local here has a destructor: the jump would skip it.
void Run(JpegDecoder& d, std::FILE* file, const PictureLimits& limits, Picture& out) {
    if (setjmp(d.errors.jump)) {
        Fail(out, PictureError::Corrupt, d.errors.message);
        return;
    }
    jpeg_decompress_struct& cinfo = d.cinfo;
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &d.progress; // after the create, which clears the struct
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    if (!AcceptSize(cinfo.image_width, cinfo.image_height, limits, out))
        return;

    PixelKind kind = PixelKind::Rgb24;
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        kind = PixelKind::Indexed8;
        cinfo.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        kind = PixelKind::Rgb32;
        cinfo.out_color_space = JCS_CMYK;
        break;
    default:
        cinfo.out_color_space = JCS_EXT_BGR;
        break;
    }
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    AllocateRows(out, width, height, kind);
    if (kind == PixelKind::Rgb32)
        d.cmykRow.resize(static_cast<std::size_t>(width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = kind == PixelKind::Rgb32 ? d.cmykRow.data() : Row(out, y);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            Fail(out, PictureError::Corrupt, "JPEG decoder stopped early");
            return;
        }
        if (kind == PixelKind::Rgb32)
            CmykToBgrx(d.cmykRow.data(), Row(out, y), width, cinfo.saw_Adobe_marker);
    }
    if (kind == PixelKind::Indexed8) {
        out.palette.resize(256);
        for (int i = 0; i < 256; ++i)
            out.palette[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    }
    out.kind = kind;
}

} // namespace

void DecodeJpeg(std::FILE* file, const PictureLimits& limits, Picture& out) {
    JpegDecoder decoder;
    Run(decoder, file, limits, out);
}

} // namespace backend::detail

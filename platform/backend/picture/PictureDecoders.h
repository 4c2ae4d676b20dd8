// The picture decoders behind DecodePicture*, one per format, and what they share.
// Each reads an open stream from its start and either fills the picture or marks it failed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "backend/Picture.h"

namespace backend::detail {

void DecodeJpeg(std::FILE* file, const PictureLimits& limits, Picture& out);
void DecodePng(std::FILE* file, const PictureLimits& limits, Picture& out);
void DecodeGif(std::FILE* file, const PictureLimits& limits, Picture& out);
void DecodeBmp(std::FILE* file, const PictureLimits& limits, Picture& out);
void DecodeTiff(std::FILE* file, const PictureLimits& limits, Picture& out);
void DecodeIco(std::FILE* file, const PictureLimits& limits, Picture& out);

// Reads a GIF up to the end of its first image, checks that image's size and codes, and writes it
// to `stream` as a GIF holding nothing else (see PictureGifStream.cpp); false with `out` failed.
bool ReadGifFirstImage(std::FILE* file, const PictureLimits& limits, Picture& out,
                       std::vector<std::uint8_t>& stream);

// Leaves `out` empty (its memory freed) with the error and the reason.
void Fail(Picture& out, PictureError error, std::string reason);

// Checks a declared size: false, with `out` failed, for zero or negative sides and sizes beyond the
// limits. Done before any buffer of that size exists.
bool AcceptSize(long long width, long long height, const PictureLimits& limits, Picture& out);

// Sizes the rows (zero-filled) and sets width, height and stride for `kind`; the picture counts as
// decoded only once `out.kind` is set, after the rows are filled.
void AllocateRows(Picture& out, int width, int height, PixelKind kind);

std::uint8_t* Row(Picture& out, int y);

// The palette kind a palette picture of `bitDepth` bits keeps. There is no 2-bit DIB, so 2 bits
// widen to 4.
PixelKind IndexedKind(int bitDepth);

// False when the file ends before `n` bytes.
inline bool ReadBytes(std::FILE* file, void* buffer, std::size_t n) {
    return std::fread(buffer, 1, n, file) == n;
}

// A little-endian 16-bit field, as GIF and BMP headers store them.
inline unsigned U16(const std::uint8_t* p) {
    return p[0] | unsigned(p[1]) << 8;
}

} // namespace backend::detail

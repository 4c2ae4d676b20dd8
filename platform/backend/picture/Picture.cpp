// Opening picture files, telling formats apart by their signatures, and the checks all decoders share.
#include "backend/Picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "PictureDecoders.h"

namespace backend {

int BitsPerPixel(PixelKind kind) {
    switch (kind) {
    case PixelKind::Indexed1:
        return 1;
    case PixelKind::Indexed4:
        return 4;
    case PixelKind::Indexed8:
        return 8;
    case PixelKind::Rgb555:
        return 16;
    case PixelKind::Rgb24:
        return 24;
    case PixelKind::Rgb32:
    case PixelKind::Argb32:
        return 32;
    case PixelKind::None:
        break;
    }
    return 0;
}

namespace detail {

void Fail(Picture& out, PictureError error, std::string reason) {
    out = Picture{};
    out.error = error;
    out.failure = std::move(reason);
}

bool AcceptSize(long long width, long long height, const PictureLimits& limits, Picture& out) {
    if (width <= 0 || height <= 0) {
        Fail(out, PictureError::Corrupt,
             "picture has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")");
        return false;
    }
    // Both sides are bounded first, so the product cannot overflow.
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
        Fail(out, PictureError::TooLarge,
             "picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
        return false;
    }
    return true;
}

void AllocateRows(Picture& out, int width, int height, PixelKind kind) {
    const std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(BitsPerPixel(kind));
    out.width = width;
    out.height = height;
    out.stride = (bits + 31) / 32 * 4;
    out.rows.assign(out.stride * static_cast<std::size_t>(height), 0);
}

std::uint8_t* Row(Picture& out, int y) {
    return out.rows.data() + out.stride * static_cast<std::size_t>(y);
}

PixelKind IndexedKind(int bitDepth) {
    return bitDepth == 1 ? PixelKind::Indexed1 : bitDepth <= 4 ? PixelKind::Indexed4 : PixelKind::Indexed8;
}

} // namespace detail

namespace {

using detail::Fail;

enum class Format { Unknown, Jpeg, Png, Gif, Bmp, Tiff, Ico };

Format Sniff(const unsigned char* head, std::size_t n) {
    auto starts = [&](const char* sig, std::size_t len) {
        return n >= len && std::memcmp(head, sig, len) == 0;
    };
    if (starts("\xFF\xD8\xFF", 3))
        return Format::Jpeg;
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return Format::Png;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return Format::Gif;
    if (starts("BM", 2))
        return Format::Bmp;
    if (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4)) // BigTIFF too
        return Format::Tiff;
    if (starts("\0\0\1\0", 4)) // type 1: icon (2, a cursor, is no picture)
        return Format::Ico;
    return Format::Unknown;
}

Picture DecodeStream(std::FILE* file, const PictureLimits& limits) {
    Picture out;
    unsigned char head[8];
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    if (n == 0) {
        Fail(out, PictureError::Corrupt, std::ferror(file) ? "cannot read the file" : "file is empty");
        return out;
    }
    const Format format = Sniff(head, n);
    if (format == Format::Unknown) {
        Fail(out, PictureError::Unsupported, "Unsupported image format");
        return out;
    }
    std::rewind(file);
    try {
        switch (format) {
        case Format::Jpeg:
            detail::DecodeJpeg(file, limits, out);
            break;
        case Format::Png:
            detail::DecodePng(file, limits, out);
            break;
        case Format::Gif:
            detail::DecodeGif(file, limits, out);
            break;
        case Format::Bmp:
            detail::DecodeBmp(file, limits, out);
            break;
        case Format::Tiff:
            detail::DecodeTiff(file, limits, out);
            break;
        case Format::Ico:
            detail::DecodeIco(file, limits, out);
            break;
        case Format::Unknown:
            break;
        }
    } catch (const std::bad_alloc&) {
        Fail(out, PictureError::OutOfMemory, "Out of memory");
    }
    return out;
}

} // namespace

Picture DecodePictureFile(const char* utf8Path, const PictureLimits& limits) {
    Picture out;
    // Non-blocking, so that a FIFO or a device under the name cannot stall the open.
    const int fd = ::open(utf8Path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        const bool missing = err == ENOENT || err == ENOTDIR;
        Fail(out, missing ? PictureError::NotFound : PictureError::Unreadable,
             std::string(utf8Path) + ": " + std::strerror(err));
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(out, PictureError::Unreadable, std::string(utf8Path) + ": not a regular file");
        return out;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        Fail(out, PictureError::Unreadable, std::string(utf8Path) + ": " + std::strerror(errno));
        return out;
    }
    out = DecodeStream(file, limits);
    std::fclose(file);
    return out;
}

namespace {

// A read-only stream over memory that seeks as a file does: past the end too, where reads then give
// nothing. (fmemopen refuses such seeks, so a decoder would fail in memory where it reads the file.)
struct MemoryStream {
    const unsigned char* data;
    std::size_t size;
    off64_t position = 0;
};

ssize_t ReadMemory(void* cookie, char* buffer, std::size_t n) {
    auto* m = static_cast<MemoryStream*>(cookie);
    if (m->position >= static_cast<off64_t>(m->size))
        return 0;
    const std::size_t left = m->size - static_cast<std::size_t>(m->position);
    const std::size_t count = n < left ? n : left;
    std::memcpy(buffer, m->data + m->position, count);
    m->position += static_cast<off64_t>(count);
    return static_cast<ssize_t>(count);
}

int SeekMemory(void* cookie, off64_t* offset, int whence) {
    auto* m = static_cast<MemoryStream*>(cookie);
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? m->position
                                              : static_cast<off64_t>(m->size);
    if (*offset < -base || *offset > INT64_MAX - base) {
        errno = EINVAL;
        return -1;
    }
    m->position = base + *offset;
    *offset = m->position;
    return 0;
}

} // namespace

Picture DecodePictureMemory(const void* data, std::size_t size, const PictureLimits& limits) {
    Picture out;
    if (size == 0) {
        Fail(out, PictureError::Corrupt, "file is empty");
        return out;
    }
    MemoryStream memory{static_cast<const unsigned char*>(data), size};
    std::FILE* file = ::fopencookie(&memory, "rb", {ReadMemory, nullptr, SeekMemory, nullptr});
    if (!file) {
        Fail(out, PictureError::OutOfMemory, "cannot open the memory as a stream");
        return out;
    }
    out = DecodeStream(file, limits);
    std::fclose(file);
    return out;
}

} // namespace backend

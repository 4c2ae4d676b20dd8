// The first image of a GIF file, read here and written out again as a minimal GIF stream for
// SDL2_image to decode. Two of its reader's habits make this necessary:
// - It parses the blocks before the image its own way (a Graphic Control Extension whose first
//   sub-block is empty swallows the next byte as a length; a failed image makes it scan on for
//   another), so the image it decodes need not be the one whose size was checked. In the rewritten
//   stream there is only one image, and it is the checked one.
// - It pushes each code's chain of table entries onto a fixed stack: a code beyond the next free
//   entry makes entries point forward, later chains loop, and the stack overruns the heap. The codes
//   are walked here with the same table growth, and such a stream is refused.
// Nothing here produces pixels.
#include <cstdio>

#include "PictureDecoders.h"

namespace backend::detail {
namespace {

constexpr int kTableSize = 1 << 12;

void Append(std::vector<std::uint8_t>& v, const std::uint8_t* p, std::size_t n) {
    v.insert(v.end(), p, p + n);
}

// Reads a colour table of the size that `flags` gives, if its bit 7 says there is one.
bool CopyColourTable(std::FILE* file, std::uint8_t flags, std::vector<std::uint8_t>& stream) {
    if (!(flags & 0x80))
        return true;
    std::uint8_t table[768];
    const std::size_t size = std::size_t{3} << ((flags & 7) + 1);
    if (!ReadBytes(file, table, size))
        return false;
    Append(stream, table, size);
    return true;
}

// The sub-blocks up to an empty one, joined; `ended` is false where the file ends first.
std::vector<std::uint8_t> ReadSubBlocks(std::FILE* file, bool& ended) {
    std::vector<std::uint8_t> data;
    std::uint8_t block[255];
    int size;
    while ((size = std::fgetc(file)) > 0) {
        if (!ReadBytes(file, block, static_cast<std::size_t>(size)))
            break;
        Append(data, block, static_cast<std::size_t>(size));
    }
    ended = size == 0;
    return data;
}

// The codes, least significant bit first.
class CodeReader {
public:
    explicit CodeReader(const std::vector<std::uint8_t>& data) : m_data(data) {}

    int Next(int bits) { // -1 where the data ends
        while (m_count < bits) {
            if (m_pos == m_data.size())
                return -1;
            m_bits |= static_cast<unsigned long>(m_data[m_pos++]) << m_count;
            m_count += 8;
        }
        const int code = static_cast<int>(m_bits & ((1ul << bits) - 1));
        m_bits >>= bits;
        m_count -= bits;
        return code;
    }

private:
    const std::vector<std::uint8_t>& m_data;
    std::size_t m_pos = 0;
    unsigned long m_bits = 0;
    int m_count = 0;
};

bool CodesAreSafe(const std::vector<std::uint8_t>& data, int minCodeSize) {
    const int clear = 1 << minCodeSize, end = clear + 1;
    int codeSize = minCodeSize + 1, nextFree = clear + 2, growAt = 2 * clear;
    CodeReader codes(data);

    int code;
    do
        code = codes.Next(codeSize);
    while (code == clear);
    // A first code (at the start or after a clear) becomes the prefix of the next entry, so it must
    // exist before that entry does.
    if (code > clear + 1)
        return false;
    while ((code = codes.Next(codeSize)) >= 0) {
        if (code == clear) {
            codeSize = minCodeSize + 1;
            nextFree = clear + 2;
            growAt = 2 * clear;
            code = codes.Next(codeSize);
            if (code > clear + 1)
                return false;
            continue;
        }
        if (code == end)
            return true;
        if (code > nextFree) // only the entry being made may be named before it exists
            return false;
        if (nextFree < kTableSize) {
            ++nextFree;
            if (nextFree >= growAt && growAt < kTableSize) {
                growAt *= 2;
                ++codeSize;
            }
        }
    }
    return true;
}

} // namespace

bool ReadGifFirstImage(std::FILE* file, const PictureLimits& limits, Picture& out,
                       std::vector<std::uint8_t>& stream) {
    auto truncated = [&] {
        Fail(out, PictureError::Corrupt, "GIF is truncated");
        return false;
    };
    std::uint8_t screen[13]; // signature and logical screen descriptor
    if (!ReadBytes(file, screen, sizeof screen))
        return truncated();
    stream.assign(screen, screen + sizeof screen);
    if (!CopyColourTable(file, screen[10], stream))
        return truncated();

    int transparent = -1;
    for (;;) {
        const int block = std::fgetc(file);
        if (block == 0x21) { // extension: only the transparent index matters here
            const int label = std::fgetc(file);
            bool ended = false;
            const std::vector<std::uint8_t> data = ReadSubBlocks(file, ended);
            if (label == EOF || !ended)
                return truncated();
            if (label == 0xF9 && data.size() >= 4)
                transparent = (data[0] & 1) ? data[3] : -1;
            continue;
        }
        if (block != 0x2C) {
            Fail(out, PictureError::Corrupt,
                 block == EOF    ? "GIF is truncated"
                 : block == 0x3B ? "GIF holds no image"
                                 : "GIF is damaged");
            return false;
        }
        break;
    }
    std::uint8_t descriptor[9]; // left, top, width, height, flags
    if (!ReadBytes(file, descriptor, sizeof descriptor))
        return truncated();
    if (!AcceptSize(U16(descriptor + 4), U16(descriptor + 6), limits, out))
        return false;
    if (transparent >= 0) {
        const std::uint8_t control[] = {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(transparent), 0};
        Append(stream, control, sizeof control);
    }
    stream.push_back(0x2C);
    Append(stream, descriptor, sizeof descriptor);
    if (!CopyColourTable(file, descriptor[8], stream))
        return truncated();
    const int minCodeSize = std::fgetc(file);
    if (minCodeSize == EOF)
        return truncated();
    bool ended = false; // a picture cut short still decodes, as far as it goes
    const std::vector<std::uint8_t> data = ReadSubBlocks(file, ended);
    if (minCodeSize > 11 || !CodesAreSafe(data, minCodeSize)) {
        Fail(out, PictureError::Corrupt, "GIF image data is damaged");
        return false;
    }
    stream.push_back(static_cast<std::uint8_t>(minCodeSize));
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = data.size() - i < 255 ? data.size() - i : 255;
        stream.push_back(static_cast<std::uint8_t>(n));
        Append(stream, data.data() + i, n);
    }
    const std::uint8_t trailer[] = {0, 0x3B};
    Append(stream, trailer, sizeof trailer);
    return true;
}

} // namespace backend::detail

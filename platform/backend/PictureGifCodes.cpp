// A walk over a GIF image's LZW codes, done before SDL2_image decodes them. Its reader pushes each
// code's chain of table entries onto a fixed stack; a code beyond the next free entry makes an entry
// point forward, later chains then loop, and the stack overruns the heap. This walk follows the same
// table growth and refuses such a stream. It produces no pixels.
#include <cstdio>

#include "backend/PictureDecoders.h"

namespace backend::detail {
namespace {

constexpr int kTableSize = 1 << 12;

// The codes, least significant bit first, across the image's data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(std::FILE* file) : m_file(file) {}

    // The next code, or -1 where the data ends (an empty sub-block or the end of the file).
    int Next(int bits) {
        while (m_count < bits) {
            if (m_left == 0 && !NextBlock())
                return -1;
            const int byte = std::fgetc(m_file);
            if (byte == EOF)
                return -1;
            --m_left;
            m_bits |= static_cast<unsigned long>(byte) << m_count;
            m_count += 8;
        }
        const int code = static_cast<int>(m_bits & ((1ul << bits) - 1));
        m_bits >>= bits;
        m_count -= bits;
        return code;
    }

private:
    bool NextBlock() {
        if (m_ended)
            return false;
        const int size = std::fgetc(m_file);
        m_ended = size <= 0;
        m_left = m_ended ? 0 : size;
        return !m_ended;
    }

    std::FILE* m_file;
    unsigned long m_bits = 0;
    int m_count = 0;
    int m_left = 0;
    bool m_ended = false;
};

} // namespace

bool GifCodesAreSafe(std::FILE* file, int minCodeSize) {
    if (minCodeSize > 12)
        return false;
    const int clear = 1 << minCodeSize, end = clear + 1;
    int codeSize = minCodeSize + 1, nextFree = clear + 2, growAt = 2 * clear;
    CodeReader codes(file);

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

} // namespace backend::detail

// Copying a row of pixel words onto a surface that may already hold most of them: only the words from
// the first that differs to the last that differs are written, and the caller learns which they are, so
// that only those reach the screen. The surface ends up exactly as after a plain copy.
// Leaves out: anything but whole 32-bit words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace win32::detail {

// Words [first, last) of a row; empty when first == last.
struct WordSpan {
    std::size_t first = 0, last = 0;
    bool Empty() const { return first == last; }
};

namespace changed_copy {

inline std::uint64_t Pair(const std::uint32_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether the eight words at `a` and `b` are all equal: four 64-bit compares folded into one test.
inline bool SameEight(const std::uint32_t* a, const std::uint32_t* b) {
    return ((Pair(a) ^ Pair(b)) | (Pair(a + 2) ^ Pair(b + 2)) | (Pair(a + 4) ^ Pair(b + 4)) |
            (Pair(a + 6) ^ Pair(b + 6))) == 0;
}

// The first index in [0, count) at which the rows differ; count when they do not.
inline std::size_t FirstDifference(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
    std::size_t i = 0;
    while (i + 8 <= count && SameEight(a + i, b + i))
        i += 8;
    while (i < count && a[i] == b[i])
        ++i;
    return i;
}

// One past the last index in [from, count) at which the rows differ; `from` when they do not.
inline std::size_t LastDifference(const std::uint32_t* a, const std::uint32_t* b, std::size_t from,
                                  std::size_t count) {
    std::size_t end = count;
    while (end >= from + 8 && SameEight(a + end - 8, b + end - 8))
        end -= 8;
    while (end > from && a[end - 1] == b[end - 1])
        --end;
    return end;
}

} // namespace changed_copy

// Copies `count` words from `src` to `dst` and gives the span that changed. Rows that are equal
// throughout, the common case for a picture that barely moves, cost one memcmp.
inline WordSpan CopyChangedWords(std::uint32_t* dst, const std::uint32_t* src, std::size_t count) {
    if (count == 0 || std::memcmp(dst, src, count * sizeof *src) == 0)
        return {};
    const std::size_t first = changed_copy::FirstDifference(dst, src, count);
    const std::size_t last = changed_copy::LastDifference(dst, src, first, count);
    std::memcpy(dst + first, src + first, (last - first) * sizeof *src);
    return {first, last};
}

} // namespace win32::detail

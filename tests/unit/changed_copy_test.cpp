// The row copy of SetDIBitsToDevice that writes only the words that differ, and reports their span.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi/ChangedCopy.h"

// Against a plain copy, for every row length up to a few blocks of eight words and every first and last
// word that differs (the words between may or may not).
TEST(Gdi, CopyingChangedWordsGivesAPlainCopyAndTheSpanThatDiffered) {
    using win32::detail::CopyChangedWords;
    for (std::size_t count = 0; count <= 35; ++count) {
        std::vector<std::uint32_t> src(count);
        for (std::size_t i = 0; i < count; ++i)
            src[i] = 0xA0000000u + static_cast<std::uint32_t>(i);
        std::vector<std::uint32_t> dst = src;
        const win32::detail::WordSpan none = CopyChangedWords(dst.data(), src.data(), count);
        EXPECT_TRUE(none.Empty()) << count;
        for (std::size_t first = 0; first < count; ++first)
            for (std::size_t last = first; last < count; ++last)
                for (const bool between : {false, true}) {
                    dst = src;
                    for (std::size_t i = first; i <= last; ++i)
                        if (i == first || i == last || between)
                            dst[i] ^= 1u << (i % 32);
                    const win32::detail::WordSpan span = CopyChangedWords(dst.data(), src.data(), count);
                    ASSERT_EQ(dst, src) << count << " " << first << " " << last;
                    ASSERT_EQ(span.first, first) << count << " " << last;
                    ASSERT_EQ(span.last, last + 1) << count << " " << first;
                }
    }
}

// The row copy of SetDIBitsToDevice that writes only the words that differ, and reports their span.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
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

// Rows of two colours, as a picture's flat areas give: blocks of eight that hold the same words in
// another order or a word further on must still be found to differ.
TEST(Gdi, CopyingChangedWordsOfTwoColoursGivesAPlainCopyAndTheSpanThatDiffered) {
    using win32::detail::CopyChangedWords;
    std::mt19937 random(17);
    for (std::size_t count = 1; count <= 35; ++count)
        for (int trial = 0; trial < 300; ++trial) {
            std::vector<std::uint32_t> src(count), dst(count);
            for (std::size_t i = 0; i < count; ++i) {
                src[i] = random() % 2;
                dst[i] = random() % 2;
            }
            std::size_t first = 0, last = count;
            while (first < count && dst[first] == src[first])
                ++first;
            while (last > first && dst[last - 1] == src[last - 1])
                --last;
            const win32::detail::WordSpan span = CopyChangedWords(dst.data(), src.data(), count);
            ASSERT_EQ(dst, src) << count << ", trial " << trial;
            if (first == count) {
                ASSERT_TRUE(span.Empty()) << count << ", trial " << trial;
            } else {
                ASSERT_EQ(span.first, first) << count << ", trial " << trial;
                ASSERT_EQ(span.last, last) << count << ", trial " << trial;
            }
        }
}

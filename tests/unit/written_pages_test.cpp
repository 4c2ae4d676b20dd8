// The kernel's record of the pages a buffer had written: what counts as written, reading with and
// without protecting again, what is left out, and a buffer whose addresses another mapping took.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "backend/WrittenPages.h"

namespace {

using backend::PageSpan;
using Pages = std::vector<std::pair<std::size_t, std::size_t>>; // [first, end) page numbers

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// Page-aligned memory of its own mapping, so that watching it touches nothing else.
class Mapping {
public:
    explicit Mapping(std::size_t pages) : m_bytes(pages * kPage) {
        void* p = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_base = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
    }
    ~Mapping() {
        if (m_base)
            munmap(m_base, m_bytes);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    char* Page(std::size_t k) const { return m_base + k * kPage; }
    std::size_t Bytes() const { return m_bytes; }

private:
    std::size_t m_bytes;
    char* m_base;
};

Pages Written(const Mapping& m, bool protectAgain = true) {
    std::vector<PageSpan> spans;
    EXPECT_TRUE(backend::ReadWrittenPages(m.Page(0), m.Bytes(), protectAgain, spans));
    Pages pages;
    for (const PageSpan& s : spans)
        pages.emplace_back((s.first - reinterpret_cast<std::uintptr_t>(m.Page(0))) / kPage,
                           (s.end - reinterpret_cast<std::uintptr_t>(m.Page(0))) / kPage);
    return pages;
}

class WrittenPages : public testing::Test {
protected:
    static constexpr std::size_t kPages = 160;

    void SetUp() override {
        ASSERT_NE(m_buffer.Page(0), nullptr);
        std::memset(m_buffer.Page(0), 1, m_buffer.Bytes());
        if (!backend::WatchWrites(m_buffer.Page(0), m_buffer.Bytes()))
            GTEST_SKIP() << "this kernel keeps no record of written pages (Linux 6.7 and later do)";
        EXPECT_EQ(Written(m_buffer), (Pages{{0, kPages}})) << "a page counts as written until protected";
        EXPECT_TRUE(backend::WatchWrites(m_buffer.Page(0), m_buffer.Bytes())) << "watched again";
        EXPECT_TRUE(Written(m_buffer).empty()) << "watching again leaves the record as it was";
    }
    Mapping m_buffer{kPages};
};

TEST_F(WrittenPages, EveryKindOfWriteCountsUntilThePagesAreProtectedAgain) {
    struct Case {
        const char* what;
        std::function<void(const Mapping&)> write;
        Pages pages;
    };
    const Case cases[] = {
        {"nothing", [](const Mapping&) {}, {}},
        {"a byte", [](const Mapping& m) { m.Page(3)[100] = 2; }, {{3, 4}}},
        {"the same value again", [](const Mapping& m) { m.Page(3)[100] = 2; }, {{3, 4}}},
        {"across a page boundary", [](const Mapping& m) { std::memset(m.Page(6) - 2, 7, 4); }, {{5, 7}}},
        {"apart",
         [](const Mapping& m) {
             m.Page(0)[0] = 3;
             m.Page(kPages - 1)[kPage - 1] = 3;
         },
         {{0, 1}, {kPages - 1, kPages}}},
        {"by the kernel",
         [](const Mapping& m) {
             int ends[2];
             ASSERT_EQ(pipe(ends), 0);
             ASSERT_EQ(write(ends[1], "abc", 3), 3);
             EXPECT_EQ(read(ends[0], m.Page(12), 3), 3) << "the kernel writes into a watched page";
             close(ends[0]);
             close(ends[1]);
         },
         {{12, 13}}},
        {"given back to the kernel, so that it reads as 0",
         [](const Mapping& m) { madvise(m.Page(20), kPage, MADV_DONTNEED); },
         {{20, 21}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write(m_buffer);
        EXPECT_EQ(Written(m_buffer, false), c.pages);
        EXPECT_EQ(Written(m_buffer, false), c.pages) << "a read that does not protect again leaves them";
        EXPECT_EQ(Written(m_buffer, true), c.pages);
        EXPECT_TRUE(Written(m_buffer).empty()) << "protected again, they count only when written again";
    }
}

TEST_F(WrittenPages, AllTheSpansComeBackHoweverMany) {
    Pages everyOther; // more spans than the kernel gives back at once
    for (std::size_t k = 0; k < kPages; k += 2) {
        m_buffer.Page(k)[1] = 4;
        everyOther.emplace_back(k, k + 1);
    }
    EXPECT_EQ(Written(m_buffer), everyOther);
}

TEST_F(WrittenPages, NothingIsKnownOfAddressesAnotherMappingTook) {
    void* again =
        mmap(m_buffer.Page(8), kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    ASSERT_EQ(again, m_buffer.Page(8));
    std::vector<PageSpan> spans{{1, 2}};
    EXPECT_FALSE(backend::ReadWrittenPages(m_buffer.Page(0), m_buffer.Bytes(), true, spans));
    EXPECT_TRUE(spans.empty());
    const Mapping unwatched(4);
    EXPECT_FALSE(backend::ReadWrittenPages(unwatched.Page(0), unwatched.Bytes(), false, spans));
}

TEST(WholePages, OnlyPagesWhollyInsideABufferCount) {
    const Mapping m(4);
    ASSERT_NE(m.Page(0), nullptr);
    const auto at = [&](std::size_t page) { return reinterpret_cast<std::uintptr_t>(m.Page(page)); };
    struct Case {
        std::size_t offset, bytes;
        PageSpan pages;
    };
    const Case cases[] = {
        {0, 4 * kPage, {at(0), at(4)}},
        {16, 3 * kPage, {at(1), at(3)}},
        {16, kPage, {}},
        {0, kPage - 1, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        const PageSpan pages = backend::WholePagesOf(m.Page(0) + c.offset, c.bytes);
        EXPECT_EQ(pages.first, c.pages.first) << c.offset << " + " << c.bytes;
        EXPECT_EQ(pages.end, c.pages.end) << c.offset << " + " << c.bytes;
    }
}

} // namespace

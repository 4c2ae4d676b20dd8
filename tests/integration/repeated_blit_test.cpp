// A large picture copied to a window again and again, as the effect does each step: whatever changed the
// picture's memory or the window between two copies, the window shows the picture after the second; and
// where the kernel keeps a record of written pages, a row nobody wrote is not read again.
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "backend/WrittenPages.h"
#include "gdi/Internal.h"
#include "window_test_support.h"

using namespace wmtest;

namespace {

constexpr int kW = 256, kH = 96; // 96 KiB: more than the 16 pages below which every row is compared
constexpr int kLeft = 7, kTop = 5;
constexpr std::size_t kWords = std::size_t{kW} * kH;

class RepeatedBlit : public WindowTest {
protected:
    void SetUp() override {
        m_top = Keep(TopLevel(0, 0, kLeft + kW + 9, kTop + kH + 9, WS_POPUP | WS_VISIBLE));
        Drain();
        Scramble(m_picture.get());
        Blit(m_picture.get());
    }

    void Scramble(std::uint32_t* picture) {
        for (std::size_t i = 0; i < kWords; ++i)
            picture[i] = m_random() & 0xFFFFFF;
    }
    // Bottom-up, as the effect's buffer: buffer row 0 is the picture's lowest line.
    static std::uint32_t& At(std::uint32_t* picture, int x, int y) { return picture[(kH - 1 - y) * kW + x]; }

    void Blit(const std::uint32_t* picture, int left = kLeft, int top = kTop) {
        BITMAPINFO bmi{};
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HDC dc = GetDC(m_top);
        EXPECT_EQ(SetDIBitsToDevice(dc, left, top, kW, kH, 0, 0, 0, kH, picture, &bmi, DIB_RGB_COLORS), kH);
        ReleaseDC(m_top, dc);
    }

    // The window's framebuffer pixel at picture coordinates (x, y), read and written behind the layer's
    // back: nothing is marked changed.
    std::uint32_t& OnWindow(int x, int y) {
        win32::detail::WindowSurface s;
        EXPECT_TRUE(win32::detail::ResolveWindowSurface(m_top, s));
        return s.pixels[(kTop + y) * s.pitch + kLeft + x];
    }

    // The picture on the window with its top-left corner `right` and `down` of where it goes.
    void ExpectShown(std::uint32_t* picture, int right = 0, int down = 0) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(OnWindow(x + right, y + down) & 0xFFFFFF, At(picture, x, y)) << x << ", " << y;
    }

    void Fill(const RECT& r, COLORREF colour) {
        HDC dc = GetDC(m_top);
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(m_top, dc);
    }

    HWND m_top = nullptr;
    std::mt19937 m_random{7};
    std::unique_ptr<std::uint32_t[]> m_picture = std::make_unique<std::uint32_t[]>(kWords);
};

TEST_F(RepeatedBlit, TheWindowShowsThePictureWhateverChangedBetweenTwoCopies) {
    auto other = std::make_unique<std::uint32_t[]>(kWords);
    Scramble(other.get());
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"a pixel", [&] { At(m_picture.get(), 100, 40) ^= 0x010203; }},
        {"the same pixel again, to its old value", [&] { At(m_picture.get(), 100, 40) ^= 0x010203; }},
        {"rows copied in", [&] { std::memcpy(m_picture.get() + 10 * kW, other.get(), 5 * kW * 4); }},
        {"the last pixel of the buffer", [&] { m_picture[kWords - 1] ^= 0xFFFFFF; }},
        {"the window drawn over the picture",
         [&] {
             Fill({kLeft + 20, kTop + 10, kLeft + 90, kTop + 60}, RGB(255, 0, 0));
         }},
        {"another picture copied over it", [&] { Blit(other.get()); }},
        {"the same picture copied a little off",
         [&] {
             Blit(m_picture.get(), kLeft + 3, kTop + 2);
             ExpectShown(m_picture.get(), 3, 2);
         }},
        {"the window's surface written behind its back, and then a change marked on it",
         [&] {
             OnWindow(5, 5) = 0;
             win32::detail::MarkWindowSurfaceChanged(m_top, RECT{0, 0, 1, 1});
         }},
        {"the window made larger and given its size back",
         [&] {
             RECT r;
             GetWindowRect(m_top, &r);
             const UINT keep = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
             SetWindowPos(m_top, nullptr, 0, 0, r.right - r.left + 40, r.bottom - r.top + 30, keep);
             SetWindowPos(m_top, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, keep);
         }},
        {"the picture's memory given back and taken again",
         [&] {
             m_picture.reset();
             m_picture = std::make_unique<std::uint32_t[]>(kWords);
             Scramble(m_picture.get());
         }},
        {"every pixel", [&] { Scramble(m_picture.get()); }},
    };
    // Rounds enough for the record's protection to be renewed, and for copies that found most of the
    // picture written to have left it unprotected.
    for (int round = 1; round <= 4; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            c.change();
            Blit(m_picture.get());
            ExpectShown(m_picture.get());
            Blit(m_picture.get());
            ExpectShown(m_picture.get());
        }
}

bool KernelRecordsWrites() {
    const std::size_t bytes = 16 * 4096;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool records = p != MAP_FAILED && backend::WatchWrites(p, bytes);
    if (p != MAP_FAILED)
        munmap(p, bytes);
    return records;
}

// A pixel of the window's surface changed behind the layer's back shows which rows a copy read: it stays
// while its row of the picture is not written, and is put right by the first copy after it is.
TEST_F(RepeatedBlit, ARowNobodyWroteIsNotReadAgain) {
    if (!KernelRecordsWrites())
        GTEST_SKIP() << "this kernel keeps no record of written pages (Linux 6.7 and later do)";
    const int x = 30, y = 50;
    Blit(m_picture.get());
    OnWindow(x, y) = 0x123456;
    Blit(m_picture.get());
    EXPECT_EQ(OnWindow(x, y), 0x123456u) << "no row was written";
    At(m_picture.get(), 200, 10) ^= 1;
    Blit(m_picture.get());
    EXPECT_EQ(OnWindow(x, y), 0x123456u) << "another row was written";
    EXPECT_EQ(OnWindow(200, 10), At(m_picture.get(), 200, 10));
    At(m_picture.get(), 200, y) ^= 1;
    Blit(m_picture.get());
    EXPECT_EQ(OnWindow(x, y), At(m_picture.get(), x, y)) << "its row was written";

    // A row written once is read at every copy for a while, in case it is written again...
    OnWindow(x, y) = 0x123456;
    Blit(m_picture.get());
    EXPECT_EQ(OnWindow(x, y), At(m_picture.get(), x, y));
    // ...and is left alone again once a later copy has found it quiet.
    for (int copy = 0; copy < 30; ++copy)
        Blit(m_picture.get());
    OnWindow(x, y) = 0x123456;
    Blit(m_picture.get());
    EXPECT_EQ(OnWindow(x, y), 0x123456u) << "a row quiet for 30 copies";
}

// Of a row that spans two pages, only the part on a page written since the last copy is read again: a
// picture two pages wide, copied from a column left of its rows' middle, so that each row on the window
// comes from both pages.
TEST_F(RepeatedBlit, OfARowAcrossTwoPagesOnlyTheWrittenPageIsReadAgain) {
    if (!KernelRecordsWrites())
        GTEST_SKIP() << "this kernel keeps no record of written pages (Linux 6.7 and later do)";
    constexpr int kWide = 2048, kRows = 8, kFrom = 1024 - 100; // each row is two pages
    constexpr std::size_t kBytes = std::size_t{kWide} * kRows * sizeof(std::uint32_t);
    void* memory = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* wide = static_cast<std::uint32_t*>(memory);
    for (int i = 0; i < kWide * kRows; ++i)
        wide[i] = static_cast<std::uint32_t>(m_random() & 0xFFFFFF);
    const auto copy = [&] {
        BITMAPINFO bmi{};
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), kWide, kRows, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HDC dc = GetDC(m_top);
        EXPECT_EQ(
            SetDIBitsToDevice(dc, kLeft, kTop, kWide, kRows, kFrom, 0, 0, kRows, wide, &bmi, DIB_RGB_COLORS),
            kRows);
        ReleaseDC(m_top, dc);
    };
    // The word of column `column` on picture line `line`, and where the window shows it.
    const auto word = [&](int column, int line) -> std::uint32_t& {
        return wide[(kRows - 1 - line) * kWide + column];
    };
    const auto shown = [&](int column, int line) -> std::uint32_t& { return OnWindow(column - kFrom, line); };
    copy();
    copy();
    const struct {
        const char* name;
        int line, written, tampered; // columns: the word written, the pixel changed behind the layer's back
    } cases[] = {
        {"the row's right page written", 2, 1100, 950},
        {"the row's left page written", 5, 950, 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        word(c.written, c.line) ^= 1;
        shown(c.tampered, c.line) = 0x123456;
        copy();
        EXPECT_EQ(shown(c.written, c.line), word(c.written, c.line));
        EXPECT_EQ(shown(c.tampered, c.line), 0x123456u) << "the other page was read";
        shown(c.tampered, c.line) = word(c.tampered, c.line);
    }
    munmap(memory, kBytes);
}

} // namespace

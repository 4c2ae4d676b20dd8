// Window DCs draw into the top-level window's framebuffer; painting order, erasing and what reaches
// the screen.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "gdi/Internal.h"
#include "testing/InputInjection.h"
#include "window_test_support.h"
#include "windows/WindowTable.h"

using namespace wmtest;

namespace {

constexpr std::uint32_t kBlue = 0x0000FF, kBlack = 0;

// The framebuffer pixel at (x, y) of a top-level window's client area.
std::uint32_t Pixel(HWND top, int x, int y) {
    win32::detail::WindowSurface s;
    EXPECT_TRUE(win32::detail::ResolveWindowSurface(top, s));
    return s.pixels ? s.pixels[y * s.pitch + x] & 0xFFFFFF : 0xDEADBEEF;
}

void Fill(HWND h, const RECT& r, COLORREF colour) {
    HDC dc = GetDC(h);
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(h, dc);
}

HWND Painted(HWND parent, int x, int y, int w, int h) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Recorder::Proc;
        wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
        wc.lpszClassName = L"Painted";
        registered = RegisterClassExW(&wc) != 0;
    }
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_CAPTION | WS_VISIBLE;
    return CreateWindowExW(0, L"Painted", L"", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
}

using Painting = WindowTest;

TEST_F(Painting, AWindowDcDrawsAtTheClientOriginClippedToItsAncestors) {
    HWND top = Keep(TopLevel(0, 0, 100, 80, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    HWND child = Child(top, 1, 10, 20, 30, 20);
    HWND inner = Child(child, 2, 25, 15, 20, 20); // sticks out of its parent at the right and bottom
    Drain();
    Fill(top, RECT{0, 0, 100, 80}, RGB(0, 0, 0));
    Fill(inner, RECT{-100, -100, 100, 100}, RGB(0, 0, 255));

    win32::detail::WindowSurface s;
    ASSERT_TRUE(win32::detail::ResolveWindowSurface(top, s));
    EXPECT_EQ(s.width, 100) << "the framebuffer is the client area";
    EXPECT_EQ(s.height, 80);
    int blue = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            blue += Pixel(top, x, y) == kBlue;
    EXPECT_EQ(blue, 25) << "only inner's part inside child: (35,35)-(40,40)";
    EXPECT_EQ(Pixel(top, 35, 35), kBlue);
    EXPECT_EQ(Pixel(top, 39, 39), kBlue);
    EXPECT_EQ(Pixel(top, 40, 39), kBlack);

    HDC dc = GetDC(inner);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255)) << "DC point (0, 0) is inner's client origin";
    ReleaseDC(inner, dc);

    ShowWindow(child, SW_HIDE);
    dc = GetDC(inner);
    RECT all{0, 0, 10, 10};
    EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0)
        << "a hidden window has nothing to draw on";
    ReleaseDC(inner, dc);
}

TEST_F(Painting, ARectangleToTheEndsOfTheCoordinatesFillsTheVisibleClientArea) {
    HWND top = Keep(TopLevel(0, 0, 100, 80, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    HWND child = Child(top, 1, 10, 20, 30, 20); // its DC's origin lies inside the framebuffer
    Drain();
    Fill(top, RECT{0, 0, 100, 80}, RGB(0, 0, 0));
    const LONG least = std::numeric_limits<LONG>::min(), most = std::numeric_limits<LONG>::max();
    Fill(child, RECT{least, least, most, most}, RGB(0, 0, 255));
    int blue = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            blue += Pixel(top, x, y) == kBlue;
    EXPECT_EQ(blue, 30 * 20) << "the child's whole client area, and nothing else";
    EXPECT_EQ(Pixel(top, 10, 20), kBlue);
    EXPECT_EQ(Pixel(top, 39, 39), kBlue);
}

TEST_F(Painting, ParentsPaintBeforeChildrenAndEraseOnlyWhatIsInvalid) {
    HWND top = Keep(Painted(nullptr, 0, 0, 100, 80));
    HWND a = Painted(top, 10, 10, 20, 20), b = Painted(top, 60, 10, 20, 20);
    Drain();
    EXPECT_EQ(Pixel(top, 70, 20), kBlue) << "shown windows paint their background";

    Fill(top, RECT{0, 0, 100, 80}, RGB(0, 0, 0)); // over the children too: no WS_CLIPCHILDREN
    Recorder::log.clear();
    const RECT part{0, 0, 40, 40};
    InvalidateRect(top, &part, TRUE);
    Drain();
    EXPECT_EQ(Recorder::WindowsOf(WM_PAINT), (std::vector<HWND>{top, a})) << "b does not overlap";
    EXPECT_EQ(Pixel(top, 5, 5), kBlue);
    EXPECT_EQ(Pixel(top, 20, 20), kBlue) << "a repainted itself after its parent";
    EXPECT_EQ(Pixel(top, 50, 50), kBlack) << "erasing is clipped to the invalid area";
    EXPECT_EQ(Pixel(top, 70, 20), kBlack);

    Recorder::log.clear();
    Drain();
    EXPECT_TRUE(Recorder::WindowsOf(WM_PAINT).empty()) << "BeginPaint validated";

    // Hiding a child shows its parent again where it was.
    Fill(top, RECT{0, 0, 100, 80}, RGB(0, 0, 0));
    ShowWindow(b, SW_HIDE);
    Drain();
    EXPECT_EQ(Pixel(top, 70, 20), kBlue);
    EXPECT_EQ(Pixel(top, 20, 20), kBlack);
}

// Areas invalidated one after another add up, an erase asked for by any of them stays asked for, and
// a child that an area overlaps gets the overlap in its own client coordinates.
TEST_F(Painting, InvalidAreasAddUpAndReachTheChildrenTheyOverlapInTheirOwnCoordinates) {
    HWND top = Keep(Painted(nullptr, 0, 0, 100, 80));
    HWND child = Painted(top, 10, 10, 20, 20);
    Drain();
    const RECT first{0, 0, 15, 15}, second{60, 50, 70, 60};
    InvalidateRect(top, &first, TRUE);
    InvalidateRect(top, &second, FALSE);
    const auto sides = [](const RECT& r) { return std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}; };
    Recorder::log.clear();
    const std::vector<PaintArea> painted = DrainNotingPaintAreas();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0].hwnd, top);
    EXPECT_EQ(sides(painted[0].area), (std::array<LONG, 4>{0, 0, 70, 60}));
    EXPECT_EQ(painted[1].hwnd, child);
    EXPECT_EQ(sides(painted[1].area), (std::array<LONG, 4>{0, 0, 5, 5}));
    EXPECT_EQ(Recorder::WindowsOf(WM_ERASEBKGND), (std::vector<HWND>{top, child}));
}

TEST_F(Painting, ExposeAndRestoreRepaintTheWholeTree) {
    HWND top = Keep(Painted(nullptr, 0, 0, 100, 80));
    HWND a = Painted(top, 10, 10, 20, 20);
    Drain();

    Recorder::log.clear();
    ASSERT_TRUE(win32::test::InjectExposed(top));
    Drain();
    EXPECT_EQ(Recorder::WindowsOf(WM_PAINT), (std::vector<HWND>{top, a}));

    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    win32::detail::WindowSurface s;
    EXPECT_FALSE(win32::detail::ResolveWindowSurface(top, s)) << "nothing is drawn while minimised";
    InvalidateRect(top, nullptr, TRUE);
    Recorder::log.clear();
    Drain();
    EXPECT_TRUE(Recorder::WindowsOf(WM_PAINT).empty());

    ASSERT_TRUE(win32::test::InjectRestored(top));
    Drain();
    EXPECT_FALSE(IsIconic(top));
    EXPECT_EQ(Recorder::WindowsOf(WM_PAINT), (std::vector<HWND>{top, a}));
}

TEST_F(Painting, UpdateWindowPaintsAtOnce) {
    HWND top = Keep(Painted(nullptr, 0, 0, 50, 50));
    Drain();
    InvalidateRect(top, nullptr, TRUE);
    Recorder::log.clear();
    UpdateWindow(top);
    EXPECT_EQ(Recorder::WindowsOf(WM_PAINT), (std::vector<HWND>{top}));
    for (const MSG& m : testing_support::TakeWaiting())
        EXPECT_NE(m.message, UINT{WM_PAINT}) << "painted once, and no more";
}

// The pixel (x, y) of a 24-bpp bottom-up BMP as the dummy video driver saves its frames.
std::uint32_t BmpPixel(const std::filesystem::path& file, int x, int y) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    if (bytes.size() < sizeof fh + sizeof ih)
        return 0xDEADBEEF;
    std::memcpy(&fh, bytes.data(), sizeof fh);
    std::memcpy(&ih, bytes.data() + sizeof fh, sizeof ih);
    if (ih.biBitCount != 24)
        return 0xDEADBEEF;
    const int stride = (ih.biWidth * 3 + 3) & ~3;
    const std::size_t at = fh.bfOffBits + static_cast<std::size_t>(ih.biHeight - 1 - y) * stride + x * 3;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return at + 3 <= bytes.size() ? (p[2] << 16 | p[1] << 8 | p[0]) : 0xDEADBEEF;
}

// Saves each screen update of the dummy video driver in a scratch directory, for a test's length.
class SavedFrames {
public:
    SavedFrames() : m_here(m_dir.Path()) { setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1); }
    ~SavedFrames() { unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES"); }
    // Oldest first: the driver numbers its files.
    std::vector<std::filesystem::path> List() const {
        std::vector<std::filesystem::path> frames(std::filesystem::directory_iterator(m_dir.Path()), {});
        std::sort(frames.begin(), frames.end());
        return frames;
    }

private:
    const testing_support::ScratchDir m_dir;
    testing_support::InDirectory m_here;
};

bool SavesFrames() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "dummy";
}

TEST_F(Painting, DrawingReachesTheScreenWhenTheWindowDcIsReleased) {
    if (!SavesFrames())
        GTEST_SKIP() << "needs the dummy video driver, which saves its frames";
    HWND top = Keep(Painted(nullptr, 0, 0, 40, 30));
    Drain();
    const SavedFrames saved;

    Fill(top, RECT{5, 5, 10, 10}, RGB(255, 0, 0));
    std::vector<std::filesystem::path> frames = saved.List();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(BmpPixel(frames[0], 7, 7), 0xFF0000u);
    EXPECT_EQ(BmpPixel(frames[0], 20, 20), kBlue);
    EXPECT_TRUE(testing_support::TakeWaiting().empty());
    EXPECT_EQ(saved.List().size(), 1u) << "the loop waited with nothing changed since";
}

// A picture blitted again and again, as the effect does each step: only the pixels that differ from what
// the window holds are marked changed, as one rectangle per run of rows, and only they reach the screen.
TEST_F(Painting, ABlitMarksChangedOnlyWhatDiffersFromTheWindow) {
    if (!SavesFrames())
        GTEST_SKIP() << "needs the dummy video driver, which saves its frames";
    constexpr int kWidth = 40, kHeight = 30;             // the window's client area
    constexpr int kLeft = 5, kTop = 6, kW = 20, kH = 10; // where the picture goes
    HWND top = Keep(Painted(nullptr, 0, 0, kWidth, kHeight));
    Drain();
    const SavedFrames saved;

    // Bottom-up, as the effect's surface: buffer row 0 is the picture's lowest line.
    std::vector<std::uint32_t> picture(kW * kH);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    auto shown = [&](int x, int y) -> std::uint32_t& { return picture[(kH - 1 - y) * kW + x]; };
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    using Rects = std::vector<std::array<LONG, 4>>;
    auto blit = [&] {
        HDC dc = GetDC(top);
        EXPECT_EQ(
            SetDIBitsToDevice(dc, kLeft, kTop, kW, kH, 0, 0, 0, kH, picture.data(), &bmi, DIB_RGB_COLORS),
            kH);
        Rects changed;
        for (const RECT& r : win32::detail::FindWnd(top)->changed)
            changed.push_back({r.left, r.top, r.right, r.bottom});
        ReleaseDC(top, dc);
        return changed;
    };
    // The whole framebuffer, and the last frame on the screen, against the picture over the background.
    auto expectShown = [&] {
        const std::vector<std::filesystem::path> frames = saved.List();
        ASSERT_FALSE(frames.empty());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= kLeft && x < kLeft + kW && y >= kTop && y < kTop + kH;
                const std::uint32_t want = inside ? shown(x - kLeft, y - kTop) : kBlue;
                ASSERT_EQ(Pixel(top, x, y), want) << x << ", " << y;
                ASSERT_EQ(BmpPixel(frames.back(), x, y), want) << "on the screen: " << x << ", " << y;
            }
    };

    EXPECT_EQ(blit(), (Rects{{kLeft, kTop, kLeft + kW, kTop + kH}}))
        << "all of it differs from the background";
    expectShown();
    EXPECT_TRUE(blit().empty()) << "the same picture again";
    EXPECT_EQ(saved.List().size(), 1u) << "a step that changed nothing sends nothing to the screen";

    struct Case {
        const char* what;
        std::vector<POINT> pixels; // picture coordinates, top-down
        Rects changed;             // window coordinates
    };
    const Case cases[] = {
        {"one pixel", {{7, 3}}, {{12, 9, 13, 10}}},
        {"the first and last pixel of a row: the span between", {{0, 2}, {19, 2}}, {{5, 8, 25, 9}}},
        {"pixels on adjacent rows: one rectangle", {{3, 1}, {9, 2}}, {{8, 7, 15, 9}}},
        {"rows apart: a rectangle each", {{3, 0}, {9, 9}}, {{8, 6, 9, 7}, {14, 15, 15, 16}}},
        {"the picture's corners", {{0, 0}, {19, 9}}, {{5, 6, 6, 7}, {24, 15, 25, 16}}},
    };
    std::size_t frames = saved.List().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const POINT& p : c.pixels)
            shown(p.x, p.y) ^= 0x010203;
        EXPECT_EQ(blit(), c.changed);
        EXPECT_EQ(saved.List().size(), ++frames);
        expectShown();
    }
}

// Past a few changed rectangles a window sends one around them all: none of the changes may be left
// out of what goes to the screen.
TEST_F(Painting, ManySeparateChangesAllGoToTheScreen) {
    HWND top = Keep(Painted(nullptr, 0, 0, 40, 30));
    Drain();
    HDC dc = GetDC(top);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    constexpr int kSpots = 12;
    for (int i = 0; i < kSpots; ++i) {
        const RECT spot{3 * i, 2 * i, 3 * i + 1, 2 * i + 1};
        FillRect(dc, &spot, black);
    }
    const std::vector<RECT> changed = win32::detail::FindWnd(top)->changed;
    ReleaseDC(top, dc);
    DeleteObject(black);
    for (int i = 0; i < kSpots; ++i) {
        const POINT spot{3 * i, 2 * i};
        EXPECT_TRUE(
            std::any_of(changed.begin(), changed.end(), [&](const RECT& r) { return PtInRect(&r, spot); }))
            << "spot " << i << " at " << spot.x << ", " << spot.y;
    }
}

// A partial repaint clips drawing only until EndPaint: a window DC taken afterwards draws anywhere in
// the client area.
TEST_F(Painting, DrawingAfterAPartialRepaintIsNotClippedToIt) {
    HWND top = Keep(Painted(nullptr, 0, 0, 100, 80));
    Drain();
    const RECT part{0, 0, 10, 10};
    InvalidateRect(top, &part, TRUE);
    Drain();
    Fill(top, RECT{50, 40, 60, 50}, RGB(0, 0, 0));
    EXPECT_EQ(Pixel(top, 55, 45), kBlack);
}

using SlowSteps = FakeClockTest;

// A step that takes longer than its timer's period leaves the timer due whenever the queue is asked:
// each step's frame must reach the screen all the same, and input must still come before the next step.
// Drawing through a DC released in the step, or through one kept across steps (the end of the
// message then puts it on screen).
TEST_F(SlowSteps, EveryStepReachesTheScreenAndInputComesFirst) {
    if (!SavesFrames())
        GTEST_SKIP() << "needs the dummy video driver, which saves its frames";
    for (const bool keepDc : {false, true}) {
        SCOPED_TRACE(keepDc ? "DC kept across steps" : "DC released in each step");
        HWND top = Keep(Painted(nullptr, 0, 0, 40, 30));
        Drain();
        const SavedFrames saved;
        HDC kept = keepDc ? GetDC(top) : nullptr;
        int step = 0;
        Recorder::hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg != WM_TIMER)
                return std::nullopt;
            ++step;
            HDC dc = kept ? kept : GetDC(h);
            const RECT all{0, 0, 40, 30};
            HBRUSH b = CreateSolidBrush(RGB(step * 20, 0, 0));
            FillRect(dc, &all, b);
            DeleteObject(b);
            if (!kept)
                ReleaseDC(h, dc);
            win32::detail::AdvanceFakeClock(60); // slower than the 40 ms period
            return 0;
        };
        SetTimer(top, 1, 40, nullptr);
        MSG m;
        for (int i = 1; i <= 4; ++i) {
            if (i == 3) {
                ASSERT_TRUE(win32::test::InjectKey(top, VK_ESCAPE, true));
            }
            ASSERT_GT(GetMessageW(&m, nullptr, 0, 0), 0);
            if (i == 3) {
                EXPECT_EQ(m.message, UINT{WM_KEYDOWN}) << "the key waited behind a due timer";
                DispatchMessageW(&m);
                ASSERT_GT(GetMessageW(&m, nullptr, 0, 0), 0);
            }
            ASSERT_EQ(m.message, UINT{WM_TIMER});
            DispatchMessageW(&m);
            const std::vector<std::filesystem::path> frames = saved.List();
            ASSERT_EQ(frames.size(), static_cast<std::size_t>(step)) << "a frame per step";
            EXPECT_EQ(BmpPixel(frames.back(), 20, 15), static_cast<std::uint32_t>(step * 20) << 16);
        }
        Recorder::hook = nullptr;
        if (kept)
            ReleaseDC(top, kept);
        DestroyWindow(top);
        Drain();
    }
}

} // namespace

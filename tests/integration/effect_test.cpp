// The whole effect on a real top-level window: a picture attached with WaterEffectCtl, run by its own
// timers, seen in the window's framebuffer.
#include <gtest/gtest.h>

#include <vector>

#include "WaterEffectCtl.h"
#include "host_test_support.h"

using hosttest::PictureColor;
using hosttest::RecordingWindow;

namespace {

constexpr int kWidth = 60, kHeight = 40;
constexpr int kClientWidth = kWidth + 20, kClientHeight = kHeight + 10;

// The window's client area as its DC reads it, row by row.
std::vector<COLORREF> Grab(HWND hWnd, int width, int height) {
    std::vector<COLORREF> pixels;
    HDC hDC = ::GetDC(hWnd);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(::GetPixel(hDC, x, y));
    ::ReleaseDC(hWnd, hDC);
    return pixels;
}

TEST(Effect, PictureShowsMirroredAtTheClientOriginAndRipplesAfterAStir) {
    RecordingWindow window(WS_POPUP | WS_VISIBLE, RECT{200, 150, 200 + kClientWidth, 150 + kClientHeight});
    WaterEffectCtl ctl;
    ASSERT_TRUE(ctl.SubclassWindow(window));
    {
        CImage image;
        hosttest::MakePicture(image, kWidth, kHeight);
        ctl.StartEffect(image, POINT{0, 0});
    } // the picture goes at once: the effect draws from its own copy

    // Nothing shows before the first step; the step timer draws it, on calm water unchanged.
    const std::vector<COLORREF> blank = Grab(window, kClientWidth, kClientHeight);
    ASSERT_NE(blank[0], PictureColor(0, kHeight - 1));
    ASSERT_TRUE(hosttest::PumpUntil([&] { return Grab(window, 1, 1)[0] != blank[0]; }, 3000))
        << "the step timer never drew";
    const std::vector<COLORREF> calm = Grab(window, kClientWidth, kClientHeight);
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kClientWidth + x);
            if (x < kWidth && y < kHeight) {
                ASSERT_EQ(calm[i], PictureColor(x, kHeight - 1 - y))
                    << "window pixel " << x << "," << y << " shows picture row " << kHeight - 1 - y;
            } else {
                ASSERT_EQ(calm[i], blank[i]) << "beside the picture, at " << x << "," << y;
            }
        }
    }

    // A splash with the button held shows on the next step, exactly as the field computes it.
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kWidth / 2, kHeight / 2));
    ::SendMessageW(window, WM_TIMER, 1, 0);
    hosttest::ReferenceField expected(kWidth, kHeight);
    expected.water.Stir(POINT{kWidth / 2, kHeight - kHeight / 2}, 10, 1600);
    expected.water.Advance();
    const std::vector<COLORREF> stirred = Grab(window, kWidth, kHeight);
    int changed = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t word = expected.renderer.m_pOutput[(kHeight - 1 - y) * kWidth + x];
            const COLORREF want = RGB(word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF);
            EXPECT_EQ(stirred[static_cast<std::size_t>(y * kWidth + x)], want) << "at " << x << "," << y;
            changed += want != PictureColor(x, kHeight - 1 - y);
        }
    }
    EXPECT_GT(changed, 20) << "the splash's rim bends the light";

    const HWND hWnd = window;
    ::DestroyWindow(hWnd); // ends the timers; the effect's data stays with the object
    EXPECT_EQ(ctl.m_hWnd, nullptr);
}

// Placed away from the client origin, the picture is drawn at its place: the rectangle that the mouse
// stirs is the one that shows the water.
TEST(Effect, APicturePlacedAwayFromTheOriginIsDrawnThereAndNowhereElse) {
    constexpr POINT kOrigin{13, 6};
    RecordingWindow window(WS_POPUP | WS_VISIBLE, RECT{200, 150, 200 + kClientWidth, 150 + kClientHeight});
    WaterEffectCtl ctl;
    ASSERT_TRUE(ctl.SubclassWindow(window));
    {
        CImage image;
        hosttest::MakePicture(image, kWidth, kHeight);
        ctl.StartEffect(image, kOrigin);
    }
    const std::vector<COLORREF> blank = Grab(window, kClientWidth, kClientHeight);
    const std::size_t first = static_cast<std::size_t>(kOrigin.y * kClientWidth + kOrigin.x);
    ASSERT_NE(blank[first], PictureColor(0, kHeight - 1));
    ASSERT_TRUE(hosttest::PumpUntil(
        [&] { return Grab(window, kClientWidth, kOrigin.y + 1)[first] != blank[first]; }, 3000))
        << "the step timer never drew";
    const std::vector<COLORREF> calm = Grab(window, kClientWidth, kClientHeight);
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kClientWidth + x);
            const int px = x - kOrigin.x, py = y - kOrigin.y;
            if (px >= 0 && px < kWidth && py >= 0 && py < kHeight) {
                ASSERT_EQ(calm[i], PictureColor(px, kHeight - 1 - py)) << "window pixel " << x << "," << y;
            } else {
                ASSERT_EQ(calm[i], blank[i]) << "beside the picture, at " << x << "," << y;
            }
        }
    }
    ::DestroyWindow(window);
}

} // namespace

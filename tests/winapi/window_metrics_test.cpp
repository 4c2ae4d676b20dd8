// System metrics, colours, monitors and the work area on the test display, one screen of 1024 x 768
// (SDL's dummy driver; the Xvfb that Wine's tests run on).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/canvas.h"
#include "support/rect_edges.h"
#include "support/window_class.h"
#include "support/wine.h"
#include <windows.h>

namespace {

class Metrics : public ::testing::Test {
protected:
    void TearDown() override {
        for (HWND h : m_windows)
            DestroyWindow(h);
    }
    HWND Keep(HWND h) {
        EXPECT_NE(h, nullptr);
        m_windows.push_back(h);
        return h;
    }
    static HWND TopLevel(int x, int y, int w, int h) {
        [[maybe_unused]] static const bool registered =
            testing_support::RegisterTestClass(L"MetricsProbe", DefWindowProcW);
        return CreateWindowExW(0, L"MetricsProbe", L"top", WS_POPUP | WS_CAPTION, x, y, w, h, nullptr,
                               nullptr, nullptr, nullptr);
    }

private:
    std::vector<HWND> m_windows;
};

TEST_F(Metrics, ScreenAndIconSizes) {
    struct Case {
        int index;
        int value;
    };
    const Case cases[] = {{SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CXICON, 32},
                          {SM_CYICON, 32},     {SM_CXSMICON, 16},  {SM_CYSMICON, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    // The face colour is the system theme's: Windows' default theme has 240, 240, 240, as our layer
    // does; Wine's has its own.
    if (!testing_support::RunningOnWine()) {
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    }
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE)) << "one brush per colour";
}

// GetSysColorBrush's documentation: the system owns the brush, and deleting it does no harm.
TEST_F(Metrics, ASystemColourBrushStillPaintsAfterDeleteObject) {
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    DeleteObject(face);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    testing_support::Canvas canvas(2, 2, 0x123456);
    const RECT all{0, 0, 2, 2};
    EXPECT_NE(FillRect(canvas.dc, &all, face), 0);
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(canvas.At(1, 1),
              std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c));
}

TEST_F(Metrics, EveryWindowLiesOnTheOneMonitor) {
    HWND on = Keep(TopLevel(100, 100, 50, 50));
    HWND off = Keep(TopLevel(5000, 5000, 50, 50));
    HMONITOR m = MonitorFromWindow(on, MONITOR_DEFAULTTONULL);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MonitorFromWindow(off, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(off, MONITOR_DEFAULTTONEAREST), m);
    // To the pixel: a window on the screen's last pixel lies on it, one just beside it on none.
    EXPECT_EQ(MonitorFromWindow(Keep(TopLevel(1023, 767, 1, 1)), MONITOR_DEFAULTTONULL), m);
    EXPECT_EQ(MonitorFromWindow(Keep(TopLevel(1024, 0, 1, 1)), MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(Keep(TopLevel(-50, 3, 10, 10)), MONITOR_DEFAULTTOPRIMARY), m);

    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    ASSERT_TRUE(GetMonitorInfoW(m, &mi));
    const RECT screen{0, 0, 1024, 768};
    EXPECT_EQ(Edges(mi.rcMonitor), Edges(screen));
    EXPECT_EQ(mi.dwFlags, DWORD{MONITORINFOF_PRIMARY});

    mi.cbSize = 4;
    EXPECT_FALSE(GetMonitorInfoW(m, &mi));
    mi.cbSize = sizeof mi;
    EXPECT_FALSE(GetMonitorInfoW(reinterpret_cast<HMONITOR>(on), &mi)) << "a window handle is no monitor";
}

} // namespace

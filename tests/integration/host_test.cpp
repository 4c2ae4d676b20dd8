// The effect host's message map, mouse mapping, rain drops and timers, on a subclassed window.
#include <gtest/gtest.h>

#include <set>

#include "WaterEffectCtl.h"
#include "host_test_support.h"
#include "support/failing_allocation.h"
#include "support/rect_edges.h"

using hosttest::RecordingWindow;
using hosttest::ReferenceField;
using hosttest::SameField;

namespace {

// WaterEffectCtl with its effect's state in view.
class CProbeCtl : public WaterEffectCtl {
public:
    using WaterEffectImplBase<WaterEffectCtl>::m_rcEffect;
    using WaterEffectImplBase<WaterEffectCtl>::m_water;
};

// A subclassed window running the effect on a MakePicture picture placed at `origin`.
struct Running {
    RecordingWindow window{WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 200}};
    CProbeCtl ctl;
    Running(int width, int height, POINT origin) {
        CImage image;
        hosttest::MakePicture(image, width, height);
        EXPECT_TRUE(ctl.SubclassWindow(window));
        ctl.StartEffect(image, origin);
    }
};

TEST(EffectHost, MapTakesTimerAndMouseMoveOnlyAndOnlyWithMapIdZero) {
    Running run(468, 64, POINT{0, 0});
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        DWORD mapId;
        BOOL handled;
    } cases[] = {
        {WM_TIMER, 1, 0, 0, TRUE},
        {WM_TIMER, 2, 0, 0, TRUE},
        {WM_TIMER, 7, 0, 0, TRUE}, // a timer that is not the effect's: nothing done, still taken
        {WM_MOUSEMOVE, 0, MAKELPARAM(100, 10), 0, TRUE},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(700, 10), 0, TRUE}, // outside the picture
        {WM_TIMER, 1, 0, 1, FALSE},
        {WM_MOUSEMOVE, 0, MAKELPARAM(100, 10), 2, FALSE},
        {WM_PAINT, 0, 0, 0, FALSE},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10), 0, FALSE},
        {WM_NCDESTROY, 0, 0, 0, FALSE},
    };
    for (const Case& c : cases) {
        LRESULT lr = -5;
        EXPECT_EQ(run.ctl.ProcessWindowMessage(run.window, c.msg, c.wParam, c.lParam, lr, c.mapId), c.handled)
            << std::hex << c.msg << " id " << c.mapId;
        EXPECT_EQ(lr, c.handled ? 0 : -5)
            << std::hex << c.msg << ": an unhandled message leaves lResult alone";
    }
}

TEST(EffectHost, MouseMoveStirsAtFieldPointCountedFromTheBottom) {
    struct Case {
        POINT origin;
        WPARAM flags;
        int x, y;
        bool stirs;
        int fieldX, fieldY, radius, height;
    } cases[] = {
        {{0, 0}, 0, 100, 0, true, 100, 64, 5, 50}, // top row -> one past the last field row
        {{0, 0}, 0, 100, 63, true, 100, 1, 5, 50}, // last row inside -> field row 1
        {{0, 0}, 0, 0, 30, true, 0, 34, 5, 50},    // left edge is inside
        {{0, 0}, 0, 468, 10, false, 0, 0, 0, 0},   // right edge is outside
        {{0, 0}, 0, 10, 64, false, 0, 0, 0, 0},    // bottom edge is outside
        {{0, 0}, MK_LBUTTON, 200, 20, true, 200, 44, 10, 1600},
        {{0, 0}, MK_RBUTTON, 200, 20, true, 200, 44, 5, 50}, // right button alone: a light stir
        {{0, 0}, MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL, 200, 20, true, 200, 44, 10, 1600},
        {{30, 40}, 0, 130, 40, true, 100, 64, 5, 50}, // the rectangle's own top row
        {{30, 40}, MK_LBUTTON, 130, 103, true, 100, 1, 10, 1600},
        {{30, 40}, 0, 29, 50, false, 0, 0, 0, 0},
        {{30, 40}, 0, 130, 39, false, 0, 0, 0, 0},
        {{30, 40}, 0, 498, 50, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << "," << c.origin.y << " point " << c.x
                                        << "," << c.y << " flags " << c.flags);
        Running run(468, 64, c.origin);
        ReferenceField expected(468, 64);
        EXPECT_EQ(::SendMessageW(run.window, WM_MOUSEMOVE, c.flags, MAKELPARAM(c.x, c.y)), 0);
        if (c.stirs)
            expected.water.Stir(POINT{c.fieldX, c.fieldY}, c.radius, c.height);
        EXPECT_TRUE(SameField(run.ctl.m_water, expected.water));
        EXPECT_FALSE(run.window.Saw(WM_MOUSEMOVE)) << "the previous procedure never sees a mouse move";
    }
}

TEST(EffectHost, RainDrawsRowThenColumnAndFallsIntoThePageOfTheMoment) {
    Running run(468, 64, POINT{0, 0});
    ReferenceField expected(468, 64);
    const RECT rcExpected{0, 0, 468, 64};
    EXPECT_EQ(Edges(run.ctl.m_rcEffect), Edges(rcExpected));

    ::srand(1); // a fresh sequence: 41, 18467, ...
    ::SendMessageW(run.window, WM_TIMER, 2, 0);
    expected.water.Splash(176, 41, 5, 800, 0); // row 41 % 65, column 18467 % 469
    ASSERT_TRUE(SameField(run.ctl.m_water, expected.water));

    // After a step the page is 1: the next drop goes into the second map, a stir still into the first.
    ::SendMessageW(run.window, WM_TIMER, 1, 0);
    expected.water.Advance();
    ASSERT_EQ(run.ctl.m_water.m_nPage, 1);
    ::srand(1);
    ::SendMessageW(run.window, WM_TIMER, 2, 0);
    expected.water.Splash(176, 41, 5, 800, 1);
    ::SendMessageW(run.window, WM_MOUSEMOVE, 0, MAKELPARAM(300, 20));
    expected.water.Stir(POINT{300, 44}, 5, 50);
    ::SendMessageW(run.window, WM_TIMER, 7, 0); // not the effect's timer: changes nothing
    EXPECT_TRUE(SameField(run.ctl.m_water, expected.water));
    EXPECT_EQ(run.ctl.m_water.m_nPage, 1);
}

// A host of its own that notes the timers reaching it before the mix-in takes them.
class CTimerNotingHost : public CWindowImpl<CTimerNotingHost>, public WaterEffectImplBase<CTimerNotingHost> {
public:
    std::set<UINT_PTR> timers;
    BEGIN_MSG_MAP(CTimerNotingHost)
    MESSAGE_HANDLER(WM_TIMER, OnTimerSeen)
    CHAIN_MSG_MAP(WaterEffectImplBase<CTimerNotingHost>)
    END_MSG_MAP()
    LRESULT OnTimerSeen(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
        timers.insert(static_cast<UINT_PTR>(wParam));
        bHandled = FALSE;
        return 0;
    }
};

TEST(EffectHost, StartEffectRunsBothTimersOnTheHostWindow) {
    RecordingWindow window(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    CTimerNotingHost host;
    ASSERT_TRUE(host.SubclassWindow(window));
    CImage image;
    hosttest::MakePicture(image, 40, 30);
    host.StartEffect(image, POINT{0, 0});
    image.Destroy(); // the effect keeps its own copy

    EXPECT_TRUE(hosttest::PumpUntil([&] { return host.timers.size() == 2; }, 5000));
    EXPECT_EQ(host.timers, (std::set<UINT_PTR>{1, 2}));
    EXPECT_FALSE(window.Saw(WM_TIMER)) << "the mix-in answers every timer itself";
}

// A WaterEffectCtl whose attach was refused has no window to run in: starting it starts nothing and
// says so, instead of drawing on no window with timers that no window's destruction would end.
TEST(EffectHost, StartAfterARefusedAttachStartsNothing) {
    RecordingWindow window(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    CProbeCtl ctl;
    testing_support::FailNextNothrowAllocation();
    ASSERT_FALSE(ctl.SubclassWindow(window));
    CImage image;
    hosttest::MakePicture(image, 40, 30);
    EXPECT_FALSE(ctl.StartEffect(image, POINT{0, 0}));
    const RECT rcEmpty{0, 0, 0, 0};
    EXPECT_EQ(Edges(ctl.m_rcEffect), Edges(rcEmpty));
    EXPECT_EQ(ctl.m_water.m_nWidth, 0);

    // Until a timer of the window's own fires, well after several steps would have: no timer
    // message of the thread's, one without a window.
    constexpr UINT_PTR kClock = 99;
    ::SetTimer(window, kClock, 250, nullptr);
    int threadTimers = 0;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0 && !(msg.hwnd == window && msg.message == WM_TIMER)) {
        threadTimers += msg.message == WM_TIMER && msg.hwnd == nullptr;
        ::DispatchMessageW(&msg);
    }
    EXPECT_EQ(threadTimers, 0);
}

} // namespace

// CWindow::CenterWindow: over a visible owner, on the work area otherwise, kept inside the work area,
// and a child window in its parent's client area. The dummy display is one 1024 x 768 monitor.
#include <gtest/gtest.h>

#include <optional>

#include "atl/Window.h"
#include "host_test_support.h"
#include "support/rect_edges.h"

using hosttest::RecordingWindow;

namespace {

// Centres real windows with CenterWindow and reads their rectangles back. Each table row may
// create an owner in a given state, then a window of a given size, and compares the resulting
// corner with one worked out for a 1024 by 768 work area. Child windows are checked separately, in
// their parent's client coordinates.
enum class Owner { none, visible, hidden, minimised };

RECT Sized(int x, int y, int cx, int cy) {
    return RECT{x, y, x + cx, y + cy};
}

TEST(CenterWindow, TopLevelWindows) {
    // Without an owner the corner is (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284. Near the
    // bottom right, centring on the owner gives 900 + (200 - 300) / 2 = 850, which is pulled back
    // to 1024 - 300 = 724. A window wider than the work area would start at -88 and is held at 0.
    struct Case {
        const char* what;
        Owner owner;
        RECT ownerRect;
        SIZE size;
        POINT expected;
    } cases[] = {
        {"no owner: the work area", Owner::none, {}, {300, 200}, {362, 284}},
        {"visible owner", Owner::visible, Sized(100, 100, 400, 300), {200, 100}, {200, 200}},
        {"hidden owner: the work area", Owner::hidden, Sized(100, 100, 400, 300), {200, 100}, {412, 334}},
        {"minimised owner: the work area",
         Owner::minimised,
         Sized(100, 100, 400, 300),
         {200, 100},
         {412, 334}},
        {"owner near the bottom right", Owner::visible, Sized(900, 700, 200, 100), {300, 200}, {724, 568}},
        {"owner off the top left", Owner::visible, Sized(-150, -100, 200, 100), {300, 200}, {0, 0}},
        {"larger than the work area", Owner::none, {}, {1200, 900}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the window it owns, so it is destroyed after it.
        std::optional<RecordingWindow> owner;
        if (c.owner != Owner::none) {
            owner.emplace(c.owner == Owner::hidden ? WS_POPUP : WS_POPUP | WS_VISIBLE, c.ownerRect);
            if (c.owner == Owner::minimised)
                ::ShowWindow(*owner, SW_MINIMIZE);
        }
        // The starting corner (5, 7) is no row's expected result, so a call that moved nothing
        // would fail.
        RecordingWindow window(WS_POPUP, Sized(5, 7, c.size.cx, c.size.cy), owner ? owner->hwnd : nullptr);
        if (owner) {
            ASSERT_EQ(::GetWindow(window, GW_OWNER), owner->hwnd);
        }

        MONITORINFO mi{};
        // GetMonitorInfoW needs the size filled in before the call.
        mi.cbSize = sizeof mi;
        ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &mi));
        const RECT rcWork{0, 0, 1024, 768};
        ASSERT_EQ(Edges(mi.rcWork), Edges(rcWork)) << "the expectations assume the dummy display";

        RECT before;
        ::GetWindowRect(window, &before);
        CWindow(window).CenterWindow();
        RECT after;
        ::GetWindowRect(window, &after);
        EXPECT_EQ(after.left, c.expected.x);
        EXPECT_EQ(after.top, c.expected.y);
        EXPECT_EQ(after.right - after.left, before.right - before.left) << "only the position changes";
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    }
}

TEST(CenterWindow, ChildCentresInItsParentsClientArea) {
    RecordingWindow parent(WS_POPUP | WS_VISIBLE, Sized(100, 100, 400, 300));
    RecordingWindow child(WS_CHILD | WS_VISIBLE, Sized(0, 0, 100, 50), parent);
    RECT rcClient;
    ::GetClientRect(parent, &rcClient);

    CWindow(child).CenterWindow();
    RECT rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rc), 2);
    // The subtracted 50 and 25 are half the child's size, 100 by 50.
    EXPECT_EQ(rc.left, rcClient.right / 2 - 50);
    EXPECT_EQ(rc.top, rcClient.bottom / 2 - 25);
    EXPECT_EQ(rc.right - rc.left, 100);
    EXPECT_EQ(rc.bottom - rc.top, 50);

    // A child larger than its parent keeps its top-left corner in the client area.
    RecordingWindow wide(WS_CHILD | WS_VISIBLE, Sized(10, 10, 1000, 20), parent);
    CWindow(wide).CenterWindow();
    ::GetWindowRect(wide, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rc), 2);
    // Half of 1000 exceeds half the parent's width, so the centred left edge would be negative and
    // is held at 0. The height of 20 fits, so that direction is still centred.
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, rcClient.bottom / 2 - 10);
}

} // namespace

// Owned windows and their owner, as the desktop sees them: a click on a disabled owner activates the
// enabled window it waits for; minimising the owner hides the windows it owns, and the windows those
// own, each told by WM_SHOWWINDOW with SW_PARENTCLOSING, and restoring it shows them again with
// SW_PARENTOPENING, whether the program or the desktop minimises it. A window the program had hidden
// stays hidden. These run against our layer only: they inject input, and wine 8's ShowWindow (its X11
// driver unmanaged) leaves owned windows shown, where Windows documents that they hide.
#include <utility>

#include "testing/InputInjection.h"
#include "window_test_support.h"

using namespace wmtest;

namespace {

class OwnedWindows : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const DWORD popup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        other = Keep(TopLevel(600, 20, 100, 80, popup | WS_VISIBLE));
        owner = Keep(TopLevel(20, 20, 300, 200, popup | WS_MINIMIZEBOX | WS_VISIBLE));
        dialog = Keep(TopLevel(60, 60, 200, 120, popup | WS_VISIBLE, owner));
        box = Keep(TopLevel(100, 100, 100, 60, popup | WS_VISIBLE, dialog));
        hidden = Keep(TopLevel(140, 140, 100, 60, popup, owner));
        Drain();
        Recorder::log.clear();
    }
    // WM_SHOWWINDOW as (window, shown, reason), in order.
    static std::vector<std::tuple<HWND, WPARAM, LPARAM>> Shows() {
        std::vector<std::tuple<HWND, WPARAM, LPARAM>> shows;
        for (const Seen& s : Recorder::log)
            if (s.message == WM_SHOWWINDOW)
                shows.emplace_back(s.hwnd, s.wParam, s.lParam);
        return shows;
    }
    HWND other = nullptr, owner = nullptr, dialog = nullptr, box = nullptr, hidden = nullptr;
};

TEST_F(OwnedWindows, ClickOnADisabledOwnerActivatesTheEnabledWindowItWaitsFor) {
    struct Case {
        const char* what;
        bool dialogDisabled; // the box is the dialog's modal window
        bool dialogShown, boxShown;
        HWND clicked;
        HWND activated;
    } cases[] = {
        {"the owner's dialog", false, true, true, owner, dialog},
        {"through a disabled dialog, its box", true, true, true, owner, box},
        {"the disabled dialog's box", true, true, true, dialog, box},
        {"through a disabled dialog not shown yet, its box", true, false, true, owner, box},
        {"nothing shown to wait for: no change", false, false, false, owner, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWindow(dialog, c.dialogShown ? SW_SHOWNA : SW_HIDE);
        ShowWindow(box, c.boxShown ? SW_SHOWNA : SW_HIDE);
        EnableWindow(owner, FALSE);
        EnableWindow(dialog, c.dialogDisabled ? FALSE : TRUE);
        SetActiveWindow(other);
        Drain();
        Recorder::log.clear();
        ASSERT_TRUE(win32::test::InjectMouseButton(c.clicked, WM_LBUTTONDOWN, 10, 10));
        ASSERT_TRUE(win32::test::InjectMouseButton(c.clicked, WM_LBUTTONUP, 10, 10));
        Drain();
        EXPECT_EQ(GetActiveWindow(), c.activated);
        EXPECT_EQ(GetFocus(), c.activated);
        EXPECT_TRUE(Recorder::Only({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty())
            << "the click itself goes nowhere";
    }
}

TEST_F(OwnedWindows, HideWhileTheirOwnerIsMinimised) {
    enum class By { program, desktop };
    for (By by : {By::program, By::desktop}) {
        SCOPED_TRACE(by == By::program ? "ShowWindow" : "the desktop's minimise and restore");
        Recorder::log.clear();
        if (by == By::program)
            ShowWindow(owner, SW_MINIMIZE);
        else
            win32::test::InjectMinimized(owner);
        Drain();
        EXPECT_TRUE(IsIconic(owner));
        EXPECT_FALSE(IsWindowVisible(dialog));
        EXPECT_FALSE(IsWindowVisible(box));
        EXPECT_EQ(Shows(), (std::vector<std::tuple<HWND, WPARAM, LPARAM>>{{dialog, FALSE, SW_PARENTCLOSING},
                                                                          {box, FALSE, SW_PARENTCLOSING}}));

        Recorder::log.clear();
        if (by == By::program)
            ShowWindow(owner, SW_RESTORE);
        else
            win32::test::InjectRestored(owner);
        Drain();
        EXPECT_FALSE(IsIconic(owner));
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_TRUE(IsWindowVisible(box));
        EXPECT_FALSE(IsWindowVisible(hidden));
        EXPECT_EQ(Shows(), (std::vector<std::tuple<HWND, WPARAM, LPARAM>>{{dialog, TRUE, SW_PARENTOPENING},
                                                                          {box, TRUE, SW_PARENTOPENING}}));
    }
}

TEST_F(OwnedWindows, OneTheProgramHidesMeanwhileStaysHidden) {
    ShowWindow(owner, SW_MINIMIZE);
    ShowWindow(dialog, SW_HIDE);
    Drain();
    Recorder::log.clear();
    ShowWindow(owner, SW_RESTORE);
    Drain();
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowVisible(box)) << "its own owner was not minimised";
}

// A window told that its owner is minimised or restored may destroy another owned window that is yet
// to be told.
HWND g_victim = nullptr;
LRESULT CALLBACK DestroysTheVictim(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SHOWWINDOW && g_victim)
        DestroyWindow(std::exchange(g_victim, nullptr));
    return Recorder::Proc(hwnd, message, wParam, lParam);
}

TEST_F(OwnedWindows, OneToldFirstMayDestroyAnotherYetToBeTold) {
    for (const bool minimising : {true, false}) {
        SCOPED_TRACE(minimising ? "minimising" : "restoring");
        const DWORD popup = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        HWND victim = Keep(TopLevel(80, 80, 100, 60, popup, owner));
        HWND teller = Keep(TopLevel(90, 90, 100, 60, popup, owner)); // above the victim: told first
        SetWindowLongPtrW(teller, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroysTheVictim));
        Drain();
        if (!minimising) {
            ShowWindow(owner, SW_MINIMIZE);
            Drain();
        }
        g_victim = victim;
        ShowWindow(owner, minimising ? SW_MINIMIZE : SW_RESTORE);
        Drain();
        EXPECT_FALSE(IsWindow(victim));
        EXPECT_EQ(IsWindowVisible(teller) != FALSE, !minimising);
        if (minimising) {
            ShowWindow(owner, SW_RESTORE);
            Drain();
        }
        DestroyWindow(teller);
    }
}

} // namespace

// Input injected into SDL's queue arrives as the right messages, for the right window, with the right
// flags; focus, activation and capture; Alt+F4 and the close request; disabled windows get nothing.
#include <windowsx.h>
#include "testing/InputInjection.h"
#include "window_test_support.h"

using namespace wmtest;
using win32::test::InjectCloseRequest;
using win32::test::InjectKey;
using win32::test::InjectMouseButton;
using win32::test::InjectMouseMove;

namespace {

bool IsInput(UINT m) {
    return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONUP) || (m >= WM_KEYDOWN && m <= WM_SYSCHAR) ||
           m == WM_SYSCOMMAND;
}

std::vector<Seen> InputSeen() {
    std::vector<Seen> out;
    for (const Seen& s : Recorder::log)
        if (IsInput(s.message))
            out.push_back(s);
    return out;
}

class Input : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        top = Keep(TopLevel(50, 50, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE));
        a = Child(top, 1, 10, 10, 100, 60);
        b = Child(a, 2, 20, 20, 30, 20);
        off = Child(top, 3, 150, 10, 30, 30, WS_CHILD | WS_VISIBLE | WS_DISABLED);
        Drain();
        Recorder::log.clear();
    }
    HWND top = nullptr, a = nullptr, b = nullptr, off = nullptr;
};

TEST_F(Input, MouseMovesGoToTheDeepestEnabledWindowInItsClientCoordinates) {
    struct Case {
        POINT at;
        HWND* to;
        POINT client;
    };
    const Case cases[] = {
        {{35, 35}, &b, {5, 5}},       {{15, 15}, &a, {5, 5}},       {{109, 69}, &a, {99, 59}},
        {{110, 69}, &top, {110, 69}}, {{160, 20}, &top, {160, 20}}, // over a disabled child: its parent
    };
    for (const Case& c : cases) {
        Recorder::log.clear();
        ASSERT_TRUE(InjectMouseMove(top, c.at.x, c.at.y));
        Drain();
        const std::vector<Seen> seen = InputSeen();
        ASSERT_EQ(seen.size(), 1u) << c.at.x << "," << c.at.y;
        EXPECT_EQ(seen[0].message, UINT{WM_MOUSEMOVE});
        EXPECT_EQ(seen[0].hwnd, *c.to) << c.at.x << "," << c.at.y;
        EXPECT_EQ(GET_X_LPARAM(seen[0].lParam), c.client.x);
        EXPECT_EQ(GET_Y_LPARAM(seen[0].lParam), c.client.y);
    }
}

TEST_F(Input, ButtonsAndModifierKeysMakeTheFlags) {
    SetFocus(top);
    InjectKey(top, VK_SHIFT, true);
    InjectMouseMove(top, 5, 5, MK_LBUTTON);
    InjectMouseButton(top, WM_RBUTTONDOWN, 5, 5);
    InjectKey(top, VK_CONTROL, true);
    InjectMouseButton(top, WM_RBUTTONUP, 6, 5);
    InjectMouseButton(top, WM_MBUTTONDOWN, 6, 5);
    Drain();
    EXPECT_LT(GetKeyState(VK_MBUTTON), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_RBUTTON), 0);
    InjectMouseButton(top, WM_MBUTTONUP, 6, 5);
    InjectMouseMove(top, 7, 5, 0);
    InjectKey(top, VK_SHIFT, false);
    InjectKey(top, VK_CONTROL, false);
    InjectMouseMove(top, 8, 5, 0);
    Drain();
    std::vector<std::pair<UINT, WPARAM>> mouse;
    for (const Seen& s : InputSeen())
        if (s.message >= WM_MOUSEMOVE && s.message <= WM_MBUTTONUP)
            mouse.push_back({s.message, s.wParam});
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT},
        {WM_RBUTTONUP, MK_LBUTTON | MK_SHIFT | MK_CONTROL},
        {WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL},
        {WM_MBUTTONUP, MK_LBUTTON | MK_SHIFT | MK_CONTROL},
        {WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL}, // a move reports the buttons held at that moment
        {WM_MOUSEMOVE, 0},
    };
    EXPECT_EQ(mouse, expected);
}

TEST_F(Input, CaptureTakesEveryMouseMessage) {
    EXPECT_EQ(SetCapture(b), nullptr);
    InjectMouseMove(top, 0, 0);
    InjectMouseButton(top, WM_LBUTTONDOWN, 190, 90);
    Drain();
    std::vector<Seen> seen = InputSeen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, b);
    EXPECT_EQ(GET_X_LPARAM(seen[0].lParam), -30) << "b's client origin is at (30, 30)";
    EXPECT_EQ(GET_Y_LPARAM(seen[0].lParam), -30);
    EXPECT_EQ(seen[1].hwnd, b);
    EXPECT_EQ(GET_X_LPARAM(seen[1].lParam), 160);

    Recorder::log.clear();
    ReleaseCapture();
    EXPECT_EQ(Recorder::WindowsOf(WM_CAPTURECHANGED), (std::vector<HWND>{b}));
    InjectMouseButton(top, WM_LBUTTONUP, 15, 15);
    Drain();
    seen = InputSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, a);
}

TEST_F(Input, LeavingTheScreenWindowTellsTheWindowLastUnderThePointer) {
    InjectMouseMove(top, 35, 35);
    ASSERT_TRUE(win32::test::InjectPointerLeft(top));
    Drain();
    EXPECT_EQ(Recorder::WindowsOf(WM_MOUSELEAVE), (std::vector<HWND>{b}));

    // Once told, or while a capture holds the mouse, nobody hears it again.
    Recorder::log.clear();
    win32::test::InjectPointerLeft(top);
    InjectMouseMove(top, 15, 15);
    SetCapture(a);
    win32::test::InjectPointerLeft(top);
    Drain();
    ReleaseCapture();
    EXPECT_TRUE(Recorder::WindowsOf(WM_MOUSELEAVE).empty());
}

TEST_F(Input, AClickActivatesItsTopLevelWindowBeforeTheButtonMessage) {
    HWND other = Keep(TopLevel(300, 50, 50, 50, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    ASSERT_EQ(GetActiveWindow(), other) << "showing activates";
    Recorder::log.clear();
    InjectMouseButton(top, WM_LBUTTONDOWN, 15, 15);
    Drain();
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : Recorder::log)
        if (s.message == WM_ACTIVATE || s.message == WM_LBUTTONDOWN)
            order.push_back(
                {s.hwnd, s.message == WM_ACTIVATE ? WM_ACTIVATE + 0x1000 * LOWORD(s.wParam) : s.message});
    const std::vector<std::pair<HWND, UINT>> expected = {
        {other, WM_ACTIVATE}, {top, WM_ACTIVATE + 0x1000 * WA_ACTIVE}, {a, WM_LBUTTONDOWN}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top) << "DefWindowProcW focuses a window it activates";
    InjectMouseButton(top, WM_LBUTTONUP, 15, 15);
    Drain();
}

TEST_F(Input, KeysGoToTheFocusWindowOrElseTheActiveWindow) {
    SetActiveWindow(top);
    Recorder::log.clear();
    EXPECT_EQ(SetFocus(b), top);
    std::vector<std::pair<HWND, UINT>> focusMessages;
    for (const Seen& s : Recorder::log)
        if (s.message == WM_SETFOCUS || s.message == WM_KILLFOCUS)
            focusMessages.push_back({s.hwnd, s.message});
    EXPECT_EQ(focusMessages, (std::vector<std::pair<HWND, UINT>>{{top, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));

    Recorder::log.clear();
    InjectKey(top, 'A', true);
    InjectKey(top, 'A', true); // auto-repeat
    InjectKey(top, 'A', false);
    Drain(); // Drain translates: WM_CHAR follows each WM_KEYDOWN
    std::vector<Seen> seen = InputSeen();
    ASSERT_EQ(seen.size(), 5u);
    const UINT kinds[] = {WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].hwnd, b);
        EXPECT_EQ(seen[i].message, kinds[i]);
    }
    EXPECT_EQ(seen[1].wParam, WPARAM{L'a'});
    EXPECT_EQ(seen[0].lParam & (LPARAM{1} << 30), 0) << "first press: the key was up";
    EXPECT_NE(seen[2].lParam & (LPARAM{1} << 30), 0) << "repeat: the key was down";
    EXPECT_NE(seen[4].lParam & (LPARAM{1} << 31), 0) << "release";

    SetFocus(nullptr);
    Recorder::log.clear();
    InjectKey(top, VK_ESCAPE, true);
    InjectKey(top, VK_ESCAPE, false);
    Drain();
    seen = InputSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].hwnd, top);
    EXPECT_EQ(seen[0].message, UINT{WM_KEYDOWN});
}

// The ends of each run (letters, digits, F1-F12) and every key outside them, injected as SDL keys and
// read back through the backend's one key table: a wrong offset or a missing row shows as another
// code or none.
TEST_F(Input, EveryKeyTheSystemDeliversKeepsItsVirtualKeyCode) {
    const int codes[] = {'A',       'Z',      '0',       '9',      VK_F1,      VK_F1 + 11,
                         VK_BACK,   VK_TAB,   VK_RETURN, VK_SHIFT, VK_CONTROL, VK_PAUSE,
                         VK_ESCAPE, VK_SPACE, VK_PRIOR,  VK_NEXT,  VK_END,     VK_HOME,
                         VK_LEFT,   VK_UP,    VK_RIGHT,  VK_DOWN,  VK_INSERT,  VK_DELETE};
    SetActiveWindow(top);
    for (int vk : codes) {
        Recorder::log.clear();
        InjectKey(top, vk, true);
        InjectKey(top, vk, false);
        Drain();
        std::vector<UINT> keyCodes;
        for (const Seen& s : InputSeen())
            if (s.message == WM_KEYDOWN || s.message == WM_KEYUP)
                keyCodes.push_back(static_cast<UINT>(s.wParam));
        EXPECT_EQ(keyCodes, (std::vector<UINT>{UINT(vk), UINT(vk)})) << "virtual-key code " << vk;
    }
}

TEST_F(Input, AltF4AndTheCloseRequestCloseTheirWindow) {
    HWND spare = Keep(TopLevel(300, 50, 50, 50, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    SetFocus(b);
    Recorder::log.clear();
    InjectKey(top, VK_MENU, true);
    InjectKey(top, VK_F4, true);
    Drain();
    EXPECT_FALSE(IsWindow(top));
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Seen& s : Recorder::log)
        if (s.message == WM_SYSKEYDOWN) {
            keys.push_back({s.message, s.wParam});
            EXPECT_NE(HIWORD(s.lParam) & KF_ALTDOWN, 0);
        }
    EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_F4}}));
    EXPECT_EQ(Recorder::Only({WM_SYSCOMMAND, WM_CLOSE}), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
    InjectKey(spare, VK_F4, false);
    InjectKey(spare, VK_MENU, false);
    Drain();
    EXPECT_EQ(GetKeyState(VK_MENU), 0);

    Recorder::log.clear();
    ASSERT_TRUE(InjectCloseRequest(spare));
    Drain();
    EXPECT_FALSE(IsWindow(spare));
    ASSERT_FALSE(Recorder::log.empty());
    EXPECT_EQ(Recorder::log[0].message, UINT{WM_SYSCOMMAND});
    EXPECT_EQ(Recorder::log[0].wParam, WPARAM{SC_CLOSE});
}

TEST_F(Input, ADisabledTopLevelWindowAndItsChildrenGetNoInput) {
    SetFocus(b);
    EnableWindow(top, FALSE);
    Recorder::log.clear();
    InjectMouseMove(top, 35, 35);
    InjectMouseButton(top, WM_LBUTTONDOWN, 35, 35);
    InjectMouseButton(top, WM_LBUTTONUP, 35, 35);
    InjectKey(top, VK_ESCAPE, true);
    InjectKey(top, VK_ESCAPE, false);
    InjectCloseRequest(top);
    Drain();
    EXPECT_TRUE(InputSeen().empty());
    EXPECT_TRUE(IsWindow(top));

    EnableWindow(top, TRUE);
    InjectMouseMove(top, 35, 35);
    Drain();
    EXPECT_EQ(InputSeen().size(), 1u);
}

// Keys typed while a modal dialog comes up reach the system at the owner it has just disabled, which
// still held the keyboard there: they belong to the dialog's focus window, as on Windows, where a key
// goes to the thread's focus window when it is read.
TEST_F(Input, KeysTheSystemGivesADisabledWindowGoToTheFocusWindow) {
    HWND dialog = Keep(TopLevel(300, 50, 100, 60, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    HWND button = Child(dialog, 4, 10, 10, 50, 20);
    EnableWindow(top, FALSE);
    SetFocus(button);
    Drain();
    Recorder::log.clear();
    InjectKey(top, VK_ESCAPE, true);
    InjectKey(top, VK_ESCAPE, false);
    Drain();
    std::vector<std::pair<HWND, UINT>> keys;
    for (const Seen& s : InputSeen())
        if (s.message == WM_KEYDOWN || s.message == WM_KEYUP)
            keys.push_back({s.hwnd, s.message});
    EXPECT_EQ(keys, (std::vector<std::pair<HWND, UINT>>{{button, WM_KEYDOWN}, {button, WM_KEYUP}}));
    EnableWindow(top, TRUE);
}

} // namespace

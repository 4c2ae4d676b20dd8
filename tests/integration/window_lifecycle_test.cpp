// Window classes, creation, window longs, subclassing and destruction.
#include <cstring>

#include "gdi/Internal.h"
#include "support/rect_edges.h"
#include "window_test_support.h"

using namespace wmtest;

namespace {

using WindowLifecycle = WindowTest;

TEST_F(WindowLifecycle, ClassesAreFoundByNameWhateverTheCaseAndRegisteredOnce) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"recorder";
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_CLASS_ALREADY_EXISTS});

    EXPECT_EQ(
        CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_CANNOT_FIND_WND_CLASS});

    HWND h =
        Keep(CreateWindowExW(0, L"RECORDER", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Recorder::Proc))
        << "made from the class registered as \"Recorder\"";
}

TEST_F(WindowLifecycle, CreationSendsNcCreateThenCreateWithTheCreateStruct) {
    int param = 7;
    std::vector<LONG> stylesSeen;
    Recorder::hook = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_NCCREATE || m == WM_CREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(l);
            EXPECT_EQ(cs->lpCreateParams, &param);
            EXPECT_STREQ(cs->lpszName, L"title");
            EXPECT_EQ(cs->cx, 50);
            stylesSeen.push_back(static_cast<LONG>(GetWindowLongW(h, GWL_STYLE)));
        }
        return std::nullopt;
    };
    HWND h = Keep(CreateWindowExW(0, L"Recorder", L"title", WS_POPUP | WS_VISIBLE, 5, 6, 50, 40, nullptr,
                                  nullptr, nullptr, &param));
    EXPECT_EQ(Recorder::Only({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    ASSERT_EQ(stylesSeen.size(), 2u);
    EXPECT_FALSE(stylesSeen[1] & WS_VISIBLE) << "shown only after WM_CREATE";
    EXPECT_TRUE(IsWindowVisible(h));
    WCHAR text[16];
    EXPECT_EQ(GetWindowTextW(h, text, 16), 5);
    EXPECT_STREQ(text, L"title");
}

TEST_F(WindowLifecycle, RefusedCreationGivesNullAndLeavesNoWindow) {
    struct Case {
        UINT refusing;
        LRESULT result;
        std::vector<UINT> after;
    };
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        Recorder::log.clear();
        HWND made = nullptr;
        Recorder::hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            made = h;
            if (m == c.refusing)
                return c.result;
            return std::nullopt;
        };
        EXPECT_EQ(
            CreateWindowExW(0, L"Recorder", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
        EXPECT_FALSE(IsWindow(made));
        EXPECT_EQ(Recorder::Only({WM_DESTROY, WM_NCDESTROY}), c.after);
    }
}

TEST_F(WindowLifecycle, WindowLongsArePointerSizedAndExtraBytesAreChecked) {
    HWND h = Keep(TopLevel());
    const LONG_PTR big = static_cast<LONG_PTR>(0x1234567890ABCDEFll);
    EXPECT_EQ(GetWindowLongPtrW(h, 0), 0) << "extra bytes start zeroed";
    EXPECT_EQ(SetWindowLongPtrW(h, 0, big), 0);
    EXPECT_EQ(SetWindowLongW(h, 8, big + 1), 0);
    EXPECT_EQ(GetWindowLongW(h, 0), big);
    EXPECT_EQ(GetWindowLongPtrW(h, 8), big + 1);
    EXPECT_EQ(SetWindowLongPtrW(h, GWLP_USERDATA, big), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), big);
    for (int outside : {9, 16, -100}) {
        SetLastError(0);
        EXPECT_EQ(SetWindowLongPtrW(h, outside, 1), 0) << outside;
        EXPECT_EQ(GetLastError(), 1413u) << outside; // ERROR_INVALID_INDEX
    }
    EXPECT_EQ(GetWindowLongPtrW(h, 8), big + 1) << "a refused write changes nothing";
}

// Subclassing as the effect window does it: the new procedure sees messages first and passes the rest on.
std::vector<int> g_chain;
WNDPROC g_previousA = nullptr, g_previousB = nullptr;
LRESULT CALLBACK SubclassA(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER)
        g_chain.push_back(1);
    if (m == WM_USER + 1)
        return 11; // taken here: the previous procedure never sees it
    return CallWindowProcW(g_previousA, h, m, w, l);
}
LRESULT CALLBACK SubclassB(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER)
        g_chain.push_back(2);
    return CallWindowProcW(g_previousB, h, m, w, l);
}

TEST_F(WindowLifecycle, SubclassingChainsThroughGwlWndProc) {
    HWND h = Keep(TopLevel());
    Recorder::hook = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m >= WM_USER)
            return 40 + static_cast<LRESULT>(m - WM_USER);
        return std::nullopt;
    };
    g_previousA =
        reinterpret_cast<WNDPROC>(SetWindowLongW(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassA)));
    EXPECT_EQ(g_previousA, &Recorder::Proc);
    g_previousB =
        reinterpret_cast<WNDPROC>(SetWindowLongW(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassB)));
    EXPECT_EQ(g_previousB, &SubclassA);

    Recorder::log.clear();
    EXPECT_EQ(SendMessageW(h, WM_USER, 0, 0), 40);
    EXPECT_EQ(g_chain, (std::vector<int>{2, 1}));
    EXPECT_EQ(SendMessageW(h, WM_USER + 1, 0, 0), 11);
    EXPECT_EQ(Recorder::Only({WM_USER, WM_USER + 1}), (std::vector<UINT>{WM_USER}));

    // Taking the outer subclass off leaves the inner one working.
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousB));
    g_chain.clear();
    SendMessageW(h, WM_USER, 0, 0);
    EXPECT_EQ(g_chain, (std::vector<int>{1}));
}

TEST_F(WindowLifecycle, SendMessageNestsAndReturnsEachResult) {
    HWND a = Keep(TopLevel()), b = Keep(TopLevel());
    std::vector<int> order;
    Recorder::hook = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_APP)
            return std::nullopt;
        const int depth = static_cast<int>(w);
        order.push_back(h == a ? depth : -depth);
        if (depth == 3)
            return 3;
        return 10 * SendMessageW(h == a ? b : a, WM_APP, depth + 1, 0) + depth;
    };
    EXPECT_EQ(SendMessageW(a, WM_APP, 1, 0), 321);
    EXPECT_EQ(order, (std::vector<int>{1, -2, 3}));
}

TEST_F(WindowLifecycle, DestroyGoesDownWithWmDestroyAndUpWithWmNcDestroy) {
    HWND top = Keep(TopLevel());
    HWND c1 = Child(top, 1, 0, 0, 10, 10), c2 = Child(top, 2, 10, 0, 10, 10);
    HWND g = Child(c1, 3, 0, 0, 5, 5);
    HWND owned = TopLevel(0, 0, 10, 10, WS_POPUP, c2); // owned by c2's top-level window
    SetTimer(g, 1, 40, nullptr);
    SetFocus(g);
    SetCapture(c2);
    ASSERT_EQ(GetWindow(owned, GW_OWNER), top);

    Recorder::log.clear();
    std::vector<bool> aliveAtNcDestroy;
    Recorder::hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCDESTROY) // still a window, with its parent, until its own WM_NCDESTROY is over
            aliveAtNcDestroy.push_back(IsWindow(h) && (h == top || IsWindow(GetParent(h))));
        return std::nullopt;
    };
    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_EQ(Recorder::WindowsOf(WM_DESTROY), (std::vector<HWND>{owned, top, c1, g, c2}));
    EXPECT_EQ(Recorder::WindowsOf(WM_NCDESTROY), (std::vector<HWND>{owned, g, c1, c2, top}));
    EXPECT_EQ(aliveAtNcDestroy, std::vector<bool>(5, true));
    for (HWND h : {top, c1, c2, g, owned})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // The handles stay dead when their slots are used again.
    std::vector<HWND> fresh;
    for (int i = 0; i < 6; ++i)
        fresh.push_back(Keep(TopLevel()));
    for (HWND h : {top, c1, c2, g, owned}) {
        EXPECT_FALSE(IsWindow(h));
        SetLastError(0);
        EXPECT_EQ(SendMessageW(h, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
        EXPECT_FALSE(PostMessageW(h, WM_USER, 0, 0));
        EXPECT_FALSE(DestroyWindow(h));
    }
}

TEST_F(WindowLifecycle, TreeNavigationFollowsCreationOrder) {
    HWND top = Keep(TopLevel(100, 50));
    HWND a = Child(top, 10, 5, 5, 20, 20), b = Child(top, 20, 30, 5, 20, 20);
    HWND inner = Child(b, 30, 2, 3, 5, 5);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetDlgItem(top, 20), b);
    EXPECT_EQ(GetDlgItem(top, 30), nullptr) << "only direct children";
    EXPECT_EQ(GetDlgCtrlID(inner), 30);
    EXPECT_EQ(GetParent(inner), b);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(a, inner));

    RECT r;
    GetWindowRect(inner, &r);
    EXPECT_EQ(r.left, 100 + 30 + 2);
    EXPECT_EQ(r.top, 50 + 5 + 3);
    POINT p{1, 1};
    EXPECT_EQ(MapWindowPoints(inner, a, &p, 1), MAKELONG(27, 3));
    EXPECT_EQ(p.x, 28);
    EXPECT_EQ(p.y, 4);
}

TEST_F(WindowLifecycle, DefWindowProcClosesTextsAndIgnoresANullWindow) {
    EXPECT_EQ(DefWindowProcW(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(DefWindowProcW(nullptr, 0, 0, 0), 0);

    HWND top = Keep(TopLevel());
    SendMessageW(top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Ondavel"));
    WCHAR small[4];
    EXPECT_EQ(GetWindowTextW(top, small, 4), 3);
    EXPECT_STREQ(small, L"Ond");
    EXPECT_EQ(GetWindowTextLengthW(top), 7);

    // Alt+F4 reaching a child closes its top-level window: SC_CLOSE, then WM_CLOSE, then destruction.
    HWND child = Child(top, 1, 0, 0, 10, 10);
    Recorder::log.clear();
    SendMessageW(child, WM_SYSKEYDOWN, VK_F4, LPARAM{KF_ALTDOWN} << 16);
    EXPECT_EQ(Recorder::Only({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(top));

    HWND other = Keep(TopLevel());
    SendMessageW(other, WM_SYSKEYDOWN, VK_F4, 0);
    EXPECT_TRUE(IsWindow(other)) << "F4 without Alt does nothing";
}

TEST_F(WindowLifecycle, SetWindowPosMovesAndResizesWithItsMessages) {
    HWND top = Keep(TopLevel(10, 10, 100, 80, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    HWND child = Child(top, 1, 5, 5, 20, 20);
    Drain();
    Recorder::log.clear();
    EXPECT_TRUE(SetWindowPos(top, nullptr, 20, 30, 150, 90, SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(Recorder::Only({WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(Edges(r), Edges({20, 30, 170, 120}));
    win32::detail::WindowSurface s;
    ASSERT_TRUE(win32::detail::ResolveWindowSurface(top, s));
    EXPECT_EQ(s.width, 150) << "the framebuffer follows the client area";
    EXPECT_EQ(s.height, 90);

    // A child that only moves gets WM_MOVE alone, and its old place is repainted by its parent.
    Drain();
    Recorder::log.clear();
    SetWindowPos(child, nullptr, 50, 5, 20, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Recorder::Only({WM_MOVE, WM_SIZE}), (std::vector<UINT>{WM_MOVE}));
    const std::vector<PaintArea> painted = DrainNotingPaintAreas();
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted[0].hwnd, top);
    EXPECT_EQ(Edges(painted[0].area), Edges({5, 5, 25, 25}));
    Recorder::log.clear();
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(Recorder::Only({WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGED}));
}

TEST_F(WindowLifecycle, IconsAreKeptPerSizeAndGivenBack) {
    HWND top = Keep(TopLevel());
    const HICON big = reinterpret_cast<HICON>(0x1001), small = reinterpret_cast<HICON>(0x1002);
    EXPECT_EQ(SendMessageW(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageW(top, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(SendMessageW(top, WM_GETICON, 2, 0), reinterpret_cast<LRESULT>(big))
        << "ICON_SMALL2 falls back";
    SendMessageW(top, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    EXPECT_EQ(SendMessageW(top, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessageW(top, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big))
        << "the previous icon";
}

} // namespace

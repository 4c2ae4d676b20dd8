// The message queue: the order of service, filters, the quit request, character translation.
#include "testing/InputInjection.h"
#include "window_test_support.h"

using namespace wmtest;
using testing_support::TakeUntilStop;
using testing_support::TakeWaiting;

namespace {

using MessageQueue = FakeClockTest;

// The four kinds of message are made ready in the reverse of the expected order: timer, paint,
// input, then posted. A queue that served them in order of arrival would give the opposite list.
// Only the two WM_USER messages, equal in rank, keep the order they were posted in.
TEST_F(MessageQueue, PostedBeforeInputBeforePaintBeforeTimers) {
    HWND h = Keep(TopLevel(0, 0, 100, 80, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    Drain(); // showing it painted it once
    SetTimer(h, 1, 40, nullptr);
    // The fake clock moves exactly one 40 ms period, so the timer is due without any real waiting.
    win32::detail::AdvanceFakeClock(40);
    InvalidateRect(h, nullptr, FALSE);
    ASSERT_TRUE(win32::test::InjectMouseMove(h, 5, 6));
    PostMessageW(h, WM_USER, 1, 0);
    PostMessageW(h, WM_USER, 2, 0);

    std::vector<UINT> order;
    TakeUntilStop([&](const MSG& m) {
        order.push_back(m.message);
        DispatchMessageW(&m); // WM_PAINT goes to DefWindowProcW, which validates
    });
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueue, FiltersTakeAWindowWithItsChildrenAndARange) {
    HWND a = Keep(TopLevel()), b = Keep(TopLevel());
    HWND aChild = Child(a, 1, 0, 0, 5, 5);
    // Posted first and left to the end: each filtered call below has to pass over this older
    // message to reach its own.
    PostMessageW(b, WM_USER, 0, 0);
    PostMessageW(aChild, WM_USER + 5, 0, 0);
    PostMessageW(a, WM_USER + 1, 0, 0);
    PostMessageW(nullptr, WM_USER + 2, 0, 0);

    MSG m;
    // Both aChild's WM_USER + 5 and a's WM_USER + 1 match this filter, and the child's comes out
    // because it was posted earlier.
    ASSERT_EQ(GetMessageW(&m, a, 0, 0), TRUE);
    EXPECT_EQ(m.hwnd, aChild) << "a window filter takes its children";
    // Both ends of the range count. WM_USER + 1 and WM_USER + 2 are both waiting, so the older is
    // taken, while b's WM_USER lies just below the range.
    ASSERT_EQ(GetMessageW(&m, nullptr, WM_USER + 1, WM_USER + 2), TRUE);
    EXPECT_EQ(m.message, UINT{WM_USER + 1});
    // The cast through LONG_PTR widens -1 to the full size of a pointer before it becomes a
    // handle.
    ASSERT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0), TRUE);
    EXPECT_EQ(m.message, UINT{WM_USER + 2}) << "(HWND)-1 takes thread messages only";
    const std::vector<MSG> left = TakeWaiting();
    ASSERT_EQ(left.size(), 1u) << "nothing left for a";
    EXPECT_EQ(left[0].hwnd, b);
    EXPECT_EQ(left[0].message, UINT{WM_USER});

    HWND gone = TopLevel();
    DestroyWindow(gone);
    // -1 is non-zero, so a loop that tests only for FALSE would take this failure for a message.
    EXPECT_EQ(GetMessageW(&m, gone, 0, 0), -1) << "a dead filter window fails instead of blocking";
}

TEST_F(MessageQueue, QuitEndsGetMessageAfterPostedMessages) {
    HWND h = Keep(TopLevel());
    PostMessageW(h, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, UINT{WM_USER});
    // The return is FALSE, yet m is still filled in: the exit code 3 given to PostQuitMessage
    // arrives in wParam.
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, UINT{WM_QUIT});
    EXPECT_EQ(m.wParam, WPARAM{3});
    EXPECT_TRUE(TakeWaiting().empty()) << "taken once";
}

TEST_F(MessageQueue, MessagesOfADestroyedWindowAreDropped) {
    HWND h = TopLevel();
    PostMessageW(h, WM_USER, 0, 0);
    DestroyWindow(h);
    EXPECT_TRUE(TakeWaiting().empty());
}

TEST_F(MessageQueue, TranslateMessagePostsCharacters) {
    HWND h = Keep(TopLevel());
    struct Case {
        int vk;
        UINT message;
        WPARAM expected;
    };
    // Letter key codes are the capitals, but with no Shift held the character is lower case: 'A'
    // gives L'a'.
    const Case cases[] = {{'A', WM_KEYDOWN, L'a'},
                          {'7', WM_KEYDOWN, L'7'},
                          {VK_RETURN, WM_KEYDOWN, L'\r'},
                          {VK_ESCAPE, WM_KEYDOWN, 0x1B},
                          {'X', WM_SYSKEYDOWN, L'x'}};
    for (const Case& c : cases) {
        // The key message is handed straight to TranslateMessage and never queued, so whatever
        // TakeWaiting finds was posted by the translation. The 1 is lParam, a repeat count of one.
        MSG key{h, c.message, static_cast<WPARAM>(c.vk), 1, 0, {0, 0}};
        EXPECT_TRUE(TranslateMessage(&key));
        const std::vector<MSG> posted = TakeWaiting();
        ASSERT_EQ(posted.size(), 1u) << c.vk;
        EXPECT_EQ(posted[0].message, c.message == WM_KEYDOWN ? UINT{WM_CHAR} : UINT{WM_SYSCHAR});
        EXPECT_EQ(posted[0].wParam, c.expected);
    }
    MSG f4{h, WM_KEYDOWN, VK_F4, 1, 0, {0, 0}};
    TranslateMessage(&f4);
    EXPECT_TRUE(TakeWaiting().empty()) << "F4 makes no character";
}

} // namespace

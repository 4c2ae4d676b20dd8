// Window handles carry a generation: a destroyed window's handle never works again, even once its
// slot holds a new window. Message-only windows need no display.
#include <gtest/gtest.h>

#include <vector>

#include "support/window_class.h"
#include <windows.h>

namespace {

HWND MessageWindow() {
    [[maybe_unused]] static const bool registered =
        testing_support::RegisterTestClass(L"HandleProbe", DefWindowProcW);
    return CreateWindowExW(0, L"HandleProbe", L"probe", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

TEST(WindowHandle, DestroyedHandlesStayDeadWhenSlotsAreReused) {
    HWND old = MessageWindow();
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(DestroyWindow(old));
    std::vector<HWND> fresh;
    for (int i = 0; i < 4; ++i)
        fresh.push_back(MessageWindow());
    for (HWND h : fresh) {
        EXPECT_TRUE(IsWindow(h));
        EXPECT_NE(h, old);
    }
    EXPECT_FALSE(IsWindow(old));
    SetLastError(0);
    EXPECT_EQ(GetWindowTextLengthW(old), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
    EXPECT_EQ(GetWindowTextLengthW(fresh.front()), 5);
    for (HWND h : fresh)
        DestroyWindow(h);
}

} // namespace
